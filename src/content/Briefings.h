// The intro of every mission: which of the nine level layouts it is staged
// in, the briefing lines its script types out, and the values a layout takes
// from the mission (the fighter planes of the air-raid layout, the airdrop
// opening of the helicopter layout, a mission timer).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class Value;

struct Briefing {
  int layout = 1;  // 1 to 9: the level script and intro it uses
  // By language: as many lines as the layout's briefing can show, the same
  // number in every language.
  std::map<std::string, std::vector<std::string>, std::less<>> lines;
  int fighterPlanes = 3;           // layout 4: the planes to shoot down
  bool airdrop = false;            // layout 1: the player jumps from the helicopter
  std::optional<int> timerSeconds; // a countdown that freezes the game when it runs out

  // The lines in `language`; in English when it has none.
  const std::vector<std::string>& linesIn(std::string_view language) const;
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
// "lines": {"en": [...], "fr": [...]}, "fighterPlanes"?, "airdrop"?,
// "timer"?}, ...]}, the missions 1 to 16 in order, with lines in exactly
// the `languages` the game offers.
Briefings readBriefings(const Value& root, const std::vector<std::string>& languages);

}  // namespace content
