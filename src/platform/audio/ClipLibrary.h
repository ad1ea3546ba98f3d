// Named clips made once and shared by every scene of a run. The game host
// tells the library which sounds and songs there are, how long each is and
// how to make its samples (the content's synthesiser); a clip's samples are
// made the first time it plays (AudioClip::prepare), and never headless,
// where only names and lengths count.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace eng {

class ClipLibrary {
 public:
  using Samples = std::vector<float>;
  explicit ClipLibrary(bool withSamples = false) : withSamples_(withSamples) {}
  bool withSamples() const { return withSamples_; }

  // A designed sound of `takes` takes, each `seconds` long, made by render(take).
  void addSound(const std::string& name, double seconds, int takes, std::function<Samples(int take)> render);
  // A song whose loop (or, for a piece played once, whose whole length) is `seconds`.
  void addSong(const std::string& name, double seconds, std::function<Samples()> render);
  bool hasSound(const std::string& name) const { return sounds_.count(name) != 0; }
  bool hasSong(const std::string& name) const { return songs_.count(name) != 0; }

  // The designed sound `name`. A name without a design gives a short silent
  // clip, and the name is kept in missing() for the content checks.
  ClipRef sound(const std::string& name);
  // Every take of a sound ("name", "name#2", ...), for sounds that must not
  // repeat exactly (footsteps, shots).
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

  // A spoken line from a WAV file on the speech bus, at the clip rate and
  // then through `process` (a radio); nothing when the file cannot be read.
  ClipRef speech(const std::string& name, const std::string& path, std::function<void(Samples&)> process = {});

  ClipRef find(const std::string& name) const;
  const std::vector<std::string>& missing() const { return missing_; }

 private:
  struct Sound {
    double seconds;
    int takes;
    std::function<Samples(int)> render;
  };
  struct Song {
    double seconds;
    std::function<Samples()> render;
  };
  // Kept under `key`, by default the clip's name.
  ClipRef keep(std::shared_ptr<AudioClip> clip, std::string key = {});

  bool withSamples_;
  std::map<std::string, Sound> sounds_;
  std::map<std::string, Song> songs_;
  std::map<std::string, ClipRef> clips_;
  std::vector<std::string> missing_;
};

}  // namespace eng
