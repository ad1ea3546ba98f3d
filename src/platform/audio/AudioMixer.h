#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/Audio.h"

namespace eng {

// Turns what the game has sounding (AudioSystem::voices()) into samples for
// a sound device or a file. The game's voices carry only a position that
// the frame advances; the mixer keeps its own read position for each and
// recognises a voice from one frame to the next by its clip, player, kind
// and volume scale and by its position having moved on by exactly the
// frame's audio step. A voice it cannot match is new and starts where the
// game says it is; one the game no longer has stops. Gains come from the
// player's volume and mute at each sync, so changes are heard the same frame.
//
// The mix: each voice goes to its clip's bus (music, effects, speech) with
// that bus's gain; while speech sounds the music is lowered; of several
// pieces of music only the one started last is heard; and a limiter holds
// the sum under full scale, so nothing clips even where the levels are off.
//
// sync() runs on the game's thread, mix() on the device's; the caller keeps
// them apart (SdlAudioOutput locks the device around sync).
class AudioMixer {
 public:
  static constexpr int kSampleRate = kAudioSampleRate;
  // The limiter's ceiling and how far the music goes down under speech.
  static constexpr float kCeiling = 0.98f;
  static constexpr float kSpeechDuck = 0.45f;

  // What the mix has done since the last reset: for checks and tests.
  struct Levels {
    std::size_t frames = 0;
    float peak = 0.0f;          // of the sum before the limiter (1 = full scale)
    float outputPeak = 0.0f;
    std::size_t limited = 0;    // samples the limiter turned down
    float deepestCut = 1.0f;    // the limiter's smallest gain
  };

  // `advanced` is the audio step of the frames since the last sync (the
  // seconds AudioSystem::advance was given).
  void sync(const std::vector<AudioSystem::Voice>& voices, double advanced);
  // Writes `frames` mono samples of the sounding voices into `out`.
  void mix(float* out, std::size_t frames);
  void clear() { voices_.clear(); }

  // 0 silent .. 1 as mixed; speech follows the effects' gain.
  void setBusGain(AudioBus bus, float gain);
  float busGain(AudioBus bus) const { return busGains_[static_cast<std::size_t>(bus)]; }

  std::size_t voiceCount() const { return voices_.size(); }
  // Voices that still have samples to play.
  std::size_t audibleCount() const;
  const Levels& levels() const { return levels_; }
  void resetLevels() { levels_ = {}; }

 private:
  struct Playing {
    ClipRef clip;
    const AudioSource* source = nullptr;
    bool loop = false;
    bool oneShot = false;
    float volumeScale = 1.0f;
    double gamePosition = 0.0;  // the game's position at the last sync
    std::size_t cursor = 0;     // next sample to play
    float gain = 1.0f;
    std::uint64_t order = 0;    // when the mixer first heard it
    bool matched = false;
  };
  bool sounding(const Playing& p) const;

  std::vector<Playing> voices_;
  std::array<float, 3> busGains_{1.0f, 1.0f, 1.0f};
  std::uint64_t nextOrder_ = 0;
  float duck_ = 1.0f;
  float limiter_ = 1.0f;
  std::vector<float> musicBus_;
  Levels levels_;
};

}  // namespace eng
