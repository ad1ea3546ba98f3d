#pragma once

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"

namespace web {

// The game's sound in the page, through Web Audio: each frame the engine's
// mixer (the desktop's own) fills short buffers that are queued one after
// the other a little ahead of what plays. A browser lets a page sound only
// after the player first touches it or presses a key; until then nothing is
// queued, and the first buffer after it starts every voice where the game
// has it by then. While the page is hidden nothing sounds.
class WebAudioOutput {
 public:
  WebAudioOutput();
  ~WebAudioOutput();
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  // Once a frame, after the game's step: what sounds now (see AudioMixer::sync).
  void sync(const eng::AudioSystem& audio, double advanced);
  // Forgets every voice: the game it came from is gone.
  void clear() { mixer_.clear(); }
  void setBusGain(eng::AudioBus bus, float gain) { mixer_.setBusGain(bus, gain); }
  // The page is hidden (false) or shown again (true).
  void setAudible(bool audible);

 private:
  eng::AudioMixer mixer_;
  std::vector<float> chunk_;
  bool running_ = false;
};

}  // namespace web
