#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/Audio.h"

namespace render {

// Turns what the game has sounding (eng::AudioSystem::voices()) into
// samples for a sound device. The game's voices carry only a position that
// the frame advances; the mixer keeps its own read position for each and
// recognises a voice from one frame to the next by its clip, player, kind
// and volume scale and by its position having moved on by exactly the
// frame's audio step. A voice it cannot match is new and starts where the
// game says it is; one the game no longer has stops. Gains come from the
// player's volume and mute at each sync, so changes are heard the same frame.
//
// sync() runs on the game's thread, mix() on the device's; the caller keeps
// them apart (SdlAudioOutput locks the device around sync).
class AudioMixer {
 public:
  static constexpr int kSampleRate = eng::kAudioSampleRate;

  // `advanced` is the audio step of the frames since the last sync (the
  // seconds AudioSystem::advance was given).
  void sync(const std::vector<eng::AudioSystem::Voice>& voices, double advanced);
  // Adds nothing to `out` beyond the sounding voices; writes `frames` mono
  // samples, clamped to -1..1.
  void mix(float* out, std::size_t frames);
  void clear() { voices_.clear(); }
  // The player's volumes for music and for every other sound (0..1), applied
  // at the next sync.
  void setVolumes(float music, float effects);

  std::size_t voiceCount() const { return voices_.size(); }
  // Voices that still have samples to play.
  std::size_t audibleCount() const;

 private:
  struct Playing {
    eng::ClipRef clip;
    const eng::AudioSource* source = nullptr;
    bool loop = false;
    bool oneShot = false;
    float volumeScale = 1.0f;
    double gamePosition = 0.0;  // the game's position at the last sync
    std::size_t cursor = 0;     // next sample to play
    float gain = 1.0f;
    bool matched = false;
  };
  std::vector<Playing> voices_;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
};

}  // namespace render
