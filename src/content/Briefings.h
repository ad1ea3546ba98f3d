// The intro of every mission: which of the nine level layouts it is staged
// in, the briefing lines its script types out, and the values a layout takes
// from the mission (the fighter planes of the air-raid layout, the airdrop
// opening of the helicopter layout, a mission timer).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/Synth.h"

namespace content {

class Value;

struct Briefing {
  int layout = 1;                  // 1 to 9: the level script and intro it uses
  std::vector<std::string> lines;  // as many as the layout's briefing can show
  // The same lines in the other languages, by language code.
  std::map<std::string, std::vector<std::string>> translations;
  std::vector<std::string> speakers;  // who says each line: a voice of Briefings::voices
  int fighterPlanes = 3;           // layout 4: the planes to shoot down
  bool airdrop = false;            // layout 1: the player jumps from the helicopter
  std::optional<int> timerSeconds; // a countdown that freezes the game when it runs out

  // The lines in `language`: English where it has none.
  const std::vector<std::string>& linesIn(const std::string& language) const;
};

// A speaker of the briefings: the speech tool's voice in each language, its
// pitch (0-99) and speed (words a minute), and the radio it is heard through.
struct SpeechVoice {
  std::map<std::string, std::string> voices;  // by language code: "en-gb+m3"
  int pitch = 50;
  int speed = 160;
  synth::Radio radio;
};

// One line to be spoken, and the sound file that holds it once it is made:
// named by a hash of all that shapes the sound, so that a changed line or
// voice makes a new file and an unchanged one is never made again.
struct SpokenLine {
  int mission = 0;
  std::size_t line = 0;  // from 0
  std::string language;
  std::string speaker;
  std::string voice;  // the speech tool's voice name
  int pitch = 50;
  int speed = 160;
  std::string text;
  std::string file;   // "<hash>.wav"
};

struct Briefings {
  std::vector<Briefing> missions;  // missions[0] is mission 1
  std::map<std::string, SpeechVoice> voices;  // by speaker
  // Mission `number` (1-based), or nothing outside the campaign.
  const Briefing* mission(int number) const;
  // Line `line` of mission `number` as spoken in `language`; nothing where
  // the mission, the line or a voice for the language is missing.
  std::optional<SpokenLine> spoken(int number, std::size_t line, const std::string& language) const;
  // Every line of every mission in each of `languages`.
  std::vector<SpokenLine> allSpoken(const std::vector<std::string>& languages) const;
};

// The speaker of lines without one.
inline constexpr const char* kDefaultSpeaker = "command";

// How many lines the briefing of `layout` types: two for the layouts whose
// script makes two typing runs, else one. A longer list would leave the
// player's controls hidden until Skip, so the reader refuses it.
int briefingRuns(int layout);

// Reads briefings.json: {"voices"?: {SPEAKER: {"voice": {"en": VOICE, ...},
// "pitch"?, "speed"?, "radio"?: {"low", "high", "drive", "hiss"}}},
// "missions": [{"mission": 1, "layout": 1, "lines": [...], "translations"?:
// {"fr": [...]}, "speakers"?: [...], "fighterPlanes"?, "airdrop"?, "timer"?},
// ...]}, the missions 1 to 16 in order.
//
// With `enemyTotals` (element k: mission k + 1's enemy total) the figures a
// line states, in English or French, are checked against the mission's: a
// number of enemies ("seven guards", "les dix défenseurs") against its enemy
// total, of planes against its fighter planes, of minutes or seconds against
// its timer. A number of kills ("after five kills") is a layout's objective
// and is not checked.
Briefings readBriefings(const Value& root, const std::vector<int>& enemyTotals = {});

}  // namespace content
