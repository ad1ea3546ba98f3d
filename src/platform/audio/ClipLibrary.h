// Named clips made once and shared by every scene of a run. The library
// holds the designs it makes them from (the content's sounds and songs);
// a clip's samples are made the first time it plays (AudioClip::prepare),
// and never headless, where only names and lengths count.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/Sequencer.h"

namespace eng {

// How a briefing voice is made to sound like a field radio.
struct RadioVoice {
  float lowCut = 300.0f;   // Hz
  float highCut = 3400.0f;
  float drive = 0.3f;
  float hiss = 0.01f;      // of full scale
  float peakDb = -3.0f;
};

class ClipLibrary {
 public:
  explicit ClipLibrary(bool withSamples = false) : withSamples_(withSamples) {}
  bool withSamples() const { return withSamples_; }

  void addSound(const std::string& name, synth::SoundDesign design);
  void addSong(synth::Song song);
  bool hasSound(const std::string& name) const { return sounds_.count(name) != 0; }
  bool hasSong(const std::string& name) const { return songs_.count(name) != 0; }

  // The designed sound `name`. A name without a design gives a short silent
  // clip, and the name is kept in missing() for the content checks.
  ClipRef sound(const std::string& name);
  // Every take of a sound with variants ("name", "name#2", ...), for
  // sounds that must not repeat exactly (footsteps).
  std::vector<ClipRef> takes(const std::string& name);
  // The song `name` on the music bus: one loop (for a looping player), or
  // the loop repeated to last at least `atLeast` seconds (for a one-shot).
  // Either way the clip is named after the song.
  ClipRef music(const std::string& name, double atLeast = 0.0);

  // One clip of several sounds (or takes) at their times (seconds) and
  // gains, such as the ticks of a turning wheel; `length` 0 ends it with its
  // last sound, a longer one makes room for a looping player.
  struct Placed {
    std::string sound;
    double at = 0.0;
    float gain = 1.0f;
  };
  ClipRef composed(const std::string& name, std::vector<Placed> parts, double length = 0.0);

  // A spoken line from a WAV file, through the radio, on the speech bus;
  // nothing when the file cannot be read.
  ClipRef speech(const std::string& name, const std::string& path, const RadioVoice& radio);

  ClipRef find(const std::string& name) const;
  const std::vector<std::string>& missing() const { return missing_; }

 private:
  // Kept under `key`, by default the clip's name.
  ClipRef keep(std::shared_ptr<AudioClip> clip, std::string key = {});

  bool withSamples_;
  std::map<std::string, synth::SoundDesign> sounds_;
  std::map<std::string, synth::Song> songs_;
  std::map<std::string, ClipRef> clips_;
  std::vector<std::string> missing_;
};

}  // namespace eng
