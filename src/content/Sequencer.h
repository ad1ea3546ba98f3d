// A small sequencer: a song is a set of instruments (sound designs played at
// a note's pitch) and parts, each a list of notes for one instrument. It is
// rendered once into a loop that repeats without a seam: what still rings
// at the loop's end (note tails, reverb) sounds over its start.
#pragma once

#include <string>
#include <vector>

#include "content/Synth.h"

namespace content::synth {

struct Instrument {
  std::string name;
  SoundDesign sound;
  // Pitched: the layers' frequencies are multiples of the note's. Drums
  // and other unpitched sounds play as designed.
  bool pitched = true;
};

struct Note {
  double start = 0.0;   // seconds from the loop's start
  double length = 0.0;  // the gate
  double frequency = 440.0;
  float velocity = 1.0f;
};

struct Part {
  std::size_t instrument = 0;  // index into Song::instruments
  float gain = 1.0f;
  float reverbSend = 0.0f;     // the share sent to the song's reverb
  std::vector<Note> notes;
};

struct Song {
  std::string name;
  double seconds = 0.0;  // the loop's length
  std::vector<Instrument> instruments;
  std::vector<Part> parts;
  Reverb reverb;         // its mix is ignored: each part says how much it sends
  float peakDb = -9.0f;
  // A loop repeats without a seam; a piece played once (a sting) keeps its
  // tail after `seconds` instead.
  bool loops = true;
};

// How long the rendered song is: a loop's length, or a piece and its tail.
double playedSeconds(const Song& song);
// The song, normalised to its peak: a loop exactly `seconds` long, or the
// piece with its tail.
std::vector<float> renderLoop(const Song& song);

}  // namespace content::synth
