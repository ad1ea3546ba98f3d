// The intro of every mission: which of the nine level layouts it is staged
// in, the briefing lines its script types out, and the values a layout takes
// from the mission (the fighter planes of the air-raid layout, the airdrop
// opening of the helicopter layout, a mission timer).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace content {

class Value;

struct Briefing {
  int layout = 1;                  // 1 to 9: the level script and intro it uses
  std::vector<std::string> lines;  // as many as the layout's briefing can show
  int fighterPlanes = 3;           // layout 4: the planes to shoot down
  bool airdrop = false;            // layout 1: the player jumps from the helicopter
  std::optional<int> timerSeconds; // a countdown that freezes the game when it runs out
};

struct Briefings {
  std::vector<Briefing> missions;  // missions[0] is mission 1
  // Mission `number` (1-based), or nothing outside the campaign.
  const Briefing* mission(int number) const;
};

// How many lines the briefing of `layout` types: two for the layouts whose
// script makes two typing runs, else one. A longer list would leave the
// player's controls hidden until Skip, so the reader refuses it.
int briefingRuns(int layout);

// Reads briefings.json: {"missions": [{"mission": 1, "layout": 1,
// "lines": [...], "fighterPlanes"?, "airdrop"?, "timer"?}, ...]}, the
// missions 1 to 16 in order.
//
// With `enemyTotals` (element k: mission k + 1's enemy total) the figures a
// line states are checked against the mission's: a number of enemies ("seven
// guards", "the ten defenders") against its enemy total, of planes against
// its fighter planes, of minutes or seconds against its timer. A number of
// kills ("after five kills") is a layout's objective and is not checked.
Briefings readBriefings(const Value& root, const std::vector<int>& enemyTotals = {});

}  // namespace content
