// The audio model: clips, sound players and what sounds now, which a mixer
// (AudioMixer: through SDL in the window, into a file headless) reads.
// Sound runs on real time, so a paused game (time scale 0) still finishes
// its clicks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace eng {

// Every clip, the mixer and the sound device run at this rate, mono.
inline constexpr int kAudioSampleRate = 22050;

// The mixer's groups, each with a gain of its own: music, the effects, and
// the briefing's speech (which follows the effects' gain and lowers the music
// while it talks).
enum class AudioBus { Effects, Music, Speech };

// A sound: its name, its length and its samples (mono, kAudioSampleRate).
// Headless runs keep only names and lengths. Samples that cost time to make
// (designed sounds, music) are made the first time the clip is played, on
// the game's thread and before any mixer can see the clip.
struct AudioClip {
  std::string name;
  double length = 0.0;
  mutable std::vector<float> samples = {};
  AudioBus bus = AudioBus::Effects;
  // The samples repeat from the start until `length`: a long piece of music
  // kept as one loop.
  bool repeats = false;
  mutable std::function<std::vector<float>()> render = {};

  void prepare() const {
    if (!render) return;
    samples = render();
    render = nullptr;
  }
};
using ClipRef = std::shared_ptr<const AudioClip>;

class AudioSource;

// What is sounding now, for a mixer and for tests, and where the listener is.
class AudioSystem {
 public:
  struct Voice {
    ClipRef clip;
    const AudioSource* source;  // for volume and mute, read live; none for a sound at a place
    double position = 0.0;      // seconds into the clip
    float volumeScale = 1.0f;
    bool loop = false;
    bool oneShot = false;
  };
  void add(Voice v);
  void stopSource(const AudioSource* s, bool oneShotsToo);
  void advance(double seconds);
  const std::vector<Voice>& voices() const { return voices_; }
  // Every clip name started since the last call, in order; for tests.
  std::vector<std::string> takeStarted();
  void noteStarted(const std::string& name) { started_.push_back(name); }

  // Sounds farther than kNearDistance from the listener fall off with the
  // distance (half as loud at twice as far).
  static constexpr float kNearDistance = 5.0f;
  void setListener(const glm::vec3& at) { listener_ = at; }
  const glm::vec3& listener() const { return listener_; }
  float attenuation(const glm::vec3& at) const;
  // A one-shot at a place in the world, heard from the listener: impacts,
  // explosions. It plays to its end.
  void playAt(const ClipRef& clip, const glm::vec3& at, float volume = 1.0f);

 private:
  std::vector<Voice> voices_;
  std::vector<std::string> started_;
  glm::vec3 listener_{0.0f};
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

// Puts the listener at its object every frame (the player's camera).
class AudioListener : public Behaviour<AudioListener> {
 public:
  void onEnable() override { update(); }
  void update() override;
};

}  // namespace eng
