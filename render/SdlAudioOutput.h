#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "render/Types.h"

namespace render {

// The game's sound on the desktop's sound device through SDL. With no
// device (or no driver) it says so in one log line and stays silent; the
// game runs the same either way. SDL_AUDIODRIVER picks the driver as usual
// ("dummy" plays to nowhere).
class SdlAudioOutput {
 public:
  explicit SdlAudioOutput(const LogFn& log);
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool playing() const { return device_ != 0; }
  const std::string& driver() const { return driver_; }

  // Once a frame, after the game's step: what sounds now (see AudioMixer::sync).
  void sync(const eng::AudioSystem& audio, double advanced);
  // Forgets every voice: the game it came from is gone.
  void clear();
  // The music's and the effects' volume (0..1), heard from the next samples.
  void setBusGain(eng::AudioBus bus, float gain);
  float busGain(eng::AudioBus bus) const { return mixer_.busGain(bus); }

 private:
  static void callback(void* self, std::uint8_t* stream, int bytes);

  eng::AudioMixer mixer_;
  std::uint32_t device_ = 0;
  std::string driver_;
  bool subsystem_ = false;
};

}  // namespace render
