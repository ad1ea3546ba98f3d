// The campaign's missions, numbered from 1. One source for the values that
// the briefing panel and the mission scene both show.
#pragma once

#include <vector>

namespace content {

class Value;

struct Mission {
  int enemies = 0;  // the enemy total: the mission completes when this many are killed
};

struct Missions {
  std::vector<Mission> list;  // list[0] is mission 1
  // Mission `number` (1-based); numbers outside the campaign give the nearest mission.
  const Mission& mission(int number) const;
};

Missions readMissions(const Value& root);

}  // namespace content
