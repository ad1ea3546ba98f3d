#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace eng {

void AudioSystem::stopSource(const AudioSource* s, bool oneShotsToo) {
  std::erase_if(voices_, [&](const Voice& v) { return v.source == s && (oneShotsToo || !v.oneShot); });
}

void AudioSystem::advance(double seconds) {
  for (Voice& v : voices_) {
    v.position += seconds;
    if (v.loop && v.clip && v.clip->length > 0) {
      while (v.position >= v.clip->length) v.position -= v.clip->length;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && (!v.clip || v.position >= v.clip->length); });
}

std::vector<std::string> AudioSystem::takeStarted() {
  std::vector<std::string> out;
  out.swap(started_);
  return out;
}

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), clip(o.clip), volume(o.volume), mute(o.mute), loop(o.loop), playOnAwake(o.playOnAwake) {}

AudioSource::~AudioSource() {
  // A destroyed player falls silent at once; its voices must not outlive it.
  // (The audio system outlives the engine that owns the scenes.)
  if (AudioSystem* sys = system()) sys->stopSource(this, true);
}

AudioSystem* AudioSource::system() const { return engine().find<AudioSystem>(); }

void AudioSource::play() {
  AudioSystem* sys = system();
  if (!sys || !clip) return;
  sys->stopSource(this, false);
  sys->add({clip, this, 0.0, 1.0f, loop, false});
  sys->noteStarted(clip->name);
}

void AudioSource::stop() {
  if (AudioSystem* sys = system()) sys->stopSource(this, false);
}

void AudioSource::playOneShot(const ClipRef& c, float volumeScale) {
  AudioSystem* sys = system();
  if (!sys || !c) return;
  sys->add({c, this, 0.0, volumeScale, false, true});
  sys->noteStarted(c->name);
}

bool AudioSource::isPlaying() const {
  AudioSystem* sys = system();
  if (!sys) return false;
  return std::any_of(sys->voices().begin(), sys->voices().end(),
                     [&](const AudioSystem::Voice& v) { return v.source == this && !v.oneShot; });
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  if (AudioSystem* sys = system()) sys->stopSource(this, true);
}

}  // namespace eng

#include <cmath>

namespace eng {

ClipRef ClipLibrary::find(const std::string& name) const {
  for (const ClipRef& c : clips_)
    if (c->name == name) return c;
  return nullptr;
}

ClipRef ClipLibrary::make(const std::string& name, double seconds, Voice voice, float hz) {
  if (ClipRef c = find(name)) return c;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->length = seconds;
  clip->music = voice == Voice::Music;
  if (withSamples_) {
    const auto n = static_cast<std::size_t>(seconds * kAudioSampleRate);
    clip->samples.resize(n);
    std::uint32_t noise = 0x12345678u ^ static_cast<std::uint32_t>(name.size());
    for (std::size_t i = 0; i < n; ++i) {
      const double t = double(i) / kAudioSampleRate;
      const double fade = std::min(1.0, std::min(t * 200.0, (seconds - t) * 50.0));
      double v = 0;
      switch (voice) {
        case Voice::Click: v = std::sin(2 * M_PI * hz * t) * std::exp(-t * 60.0); break;
        case Voice::Tone: v = std::sin(2 * M_PI * hz * t) * 0.5; break;
        case Voice::Noise:
          noise = noise * 1664525u + 1013904223u;
          v = (double(noise >> 8) / double(1u << 24) - 0.5) * std::exp(-t * 8.0);
          break;
        case Voice::Music: {
          static constexpr double notes[] = {1.0, 1.25, 1.5, 1.3333};
          const double f = hz * notes[static_cast<std::size_t>(t * 2) % 4];
          v = 0.25 * std::sin(2 * M_PI * f * t) + 0.1 * std::sin(2 * M_PI * f * 2 * t);
          break;
        }
      }
      clip->samples[i] = static_cast<float>(v * fade);
    }
  }
  clips_.push_back(clip);
  return clip;
}

}  // namespace eng
