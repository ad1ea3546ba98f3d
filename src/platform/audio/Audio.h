// The audio model: clips, sound players and the mixer that an output back-end
// (none headless, SDL in the window) reads. Sound runs on real time, so a
// paused game (time scale 0) still finishes its clicks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace eng {

// A sound: its name, its length and its samples (mono, 22050 Hz, may be
// empty headless, where only the length matters).
struct AudioClip {
  std::string name;
  double length = 0.0;
  std::vector<float> samples;
  // Music rather than an effect: the two have their own volume settings.
  bool music = false;
};
using ClipRef = std::shared_ptr<const AudioClip>;

inline constexpr int kAudioSampleRate = 22050;

class AudioSource;

// What is sounding now, for an output back-end and for tests.
class AudioSystem {
 public:
  struct Voice {
    ClipRef clip;
    const AudioSource* source;  // for volume and mute, read live
    double position = 0.0;      // seconds into the clip
    float volumeScale = 1.0f;
    bool loop = false;
    bool oneShot = false;
  };
  void add(Voice v) { voices_.push_back(std::move(v)); }
  void stopSource(const AudioSource* s, bool oneShotsToo);
  void advance(double seconds);
  const std::vector<Voice>& voices() const { return voices_; }
  // Every clip name started since the last call, in order; for tests.
  std::vector<std::string> takeStarted();
  void noteStarted(const std::string& name) { started_.push_back(name); }

 private:
  std::vector<Voice> voices_;
  std::vector<std::string> started_;
};

// A sound player on an object: one main clip (play, stop, loop) and any
// number of overlapping one-shots. Volume and mute belong to the player and
// affect whatever it is playing.
class AudioSource : public Behaviour<AudioSource> {
 public:
  ClipRef clip;
  float volume = 1.0f;
  bool mute = false;
  bool loop = false;
  bool playOnAwake = false;

  ~AudioSource() override;
  AudioSource() = default;
  AudioSource(const AudioSource& o);

  void play();
  void stop();
  void playOneShot(const ClipRef& c, float volumeScale = 1.0f);
  bool isPlaying() const;

  void onEnable() override;
  void onDisable() override;

 private:
  AudioSystem* system() const;
};

}  // namespace eng

namespace eng {

// Named clips made once and shared. Headless runs keep only names and
// lengths; the window asks for samples, made as short generated tones.
class ClipLibrary {
 public:
  enum class Voice { Click, Tone, Noise, Music };
  explicit ClipLibrary(bool withSamples = false) : withSamples_(withSamples) {}
  ClipRef make(const std::string& name, double seconds, Voice voice = Voice::Tone, float hz = 440.0f);
  ClipRef find(const std::string& name) const;

 private:
  bool withSamples_;
  std::vector<ClipRef> clips_;
};

}  // namespace eng
