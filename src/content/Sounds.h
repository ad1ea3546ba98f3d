// The game's designed sounds and its music, as recipes for the synthesiser
// of the engine layer (content/Synth.h, Sequencer.h).
//
// sounds.json: {"sounds": {NAME: DESIGN, ...}}
//   DESIGN: {"layers": [LAYER, ...], "peak"?: dBFS, "variants"?, "vary"?,
//            "reverb"?: {"mix", "seconds", "damping"?}}
//   LAYER:  {"wave": "sine"|"triangle"|"square"|"saw"|"noise"|"crackle",
//            "frequency"?, "cutoff"?, "fmIndex"?: GLIDE, "filter"?: "lowpass"|
//            "highpass"|"bandpass", "resonance"?, "unison"?, "detune"? (cents),
//            "fmRatio"?, "attack"?, "hold"?, "decay"?, "sustain"?, "release"?,
//            "gain"?, "delay"?, "drive"?}
//   GLIDE:  a number, or [from, to, seconds]
//
// music.json: {"instruments": {NAME: DESIGN + "pitched"?}, "songs": {NAME: SONG}}
//   SONG: {"bpm", "key": "D", "scale": "minor", "bars", "beatsPerBar"?,
//          "stepsPerBeat"?, "swing"?, "loop"?, "peak"?, "reverb"?,
//          "chords": ["i", "VI", "III", "VII7", ...], "beatsPerChord"?,
//          "parts": [PART, ...]}
//   PART: {"instrument", "follow"?: "chord"|"scale"|"none", "octave"?,
//          "gain"?, "send"?, "gate"?, "bars"?: [first, last],
//          "steps": "1 . 5 . | 8 - - ." or an array of such strings}
// A step is "." (rest), "-" (holds the note before), or a note: in a
// part that follows the chord, a chord tone (1, 3, 5, 7, 8, 10, 12) or "C"
// for the whole chord; following the scale, a degree 1-7 with an optional
// "b" or "#" before it; either with "'" (octave up) or "," (down) after it,
// and "!" (accent) or "?" (soft). Unpitched parts use "x", "X" (accent) and
// "o" (ghost). Bars are separated by "|" for reading; it is not a step.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/Sequencer.h"

namespace content {

class Value;

struct Sounds {
  std::map<std::string, content::synth::SoundDesign> effects;
  bool has(const std::string& name) const { return effects.count(name) != 0; }
};

struct Music {
  std::vector<content::synth::Song> songs;
  bool has(const std::string& name) const;
};

Sounds readSounds(const Value& root);
Music readMusic(const Value& root);

}  // namespace content
