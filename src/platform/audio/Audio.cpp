/*
 * Keeps the list of sounding voices that a mixer reads. Players and placed sounds both enter
 * through add(), which gets the clip's samples ready before the voice is listed; advance() then
 * moves the voices on by the frame's seconds and drops the ended ones. A voice points back to its
 * player, and by that pointer a player stops or asks after its own voices, so it takes them all
 * out when disabled or destroyed.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace eng {

void AudioSystem::add(Voice v) {
  if (!v.clip) return;
  v.clip->prepare();
  noteStarted(v.clip->name);
  voices_.push_back(std::move(v));
}

float AudioSystem::attenuation(const glm::vec3& at) const {
  const glm::vec3 d = at - listener_;
  const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // At 10 units this gives 5 / 10 = 0.5. The near case also keeps a distance of zero out of the
  // division.
  return distance <= kNearDistance ? 1.0f : kNearDistance / distance;
}

void AudioSystem::playAt(const ClipRef& clip, const glm::vec3& at, float volume) {
  // The attenuation is taken once, here, so a listener who moves later does not change this sound.
  add({clip, nullptr, 0.0, volume * attenuation(at), false, true});
}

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
  // A looping voice leaves only through stopSource().
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && (!v.clip || v.position >= v.clip->length); });
}

std::vector<std::string> AudioSystem::takeStarted() {
  std::vector<std::string> out;
  out.swap(started_);
  return out;
}

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      clip(o.clip),
      volume(o.volume),
      mute(o.mute),
      loop(o.loop),
      playOnAwake(o.playOnAwake) {}

AudioSource::~AudioSource() {
  // A destroyed player falls silent at once; its voices must not outlive it.
  // (The audio system outlives the engine that owns the scenes.)
  if (AudioSystem* sys = system()) sys->stopSource(this, true);
}

AudioSystem* AudioSource::system() const { return engine().find<AudioSystem>(); }

void AudioSource::play() {
  AudioSystem* sys = system();
  if (!sys || !clip) return;
  // The former main voice goes first, so play() restarts the sound instead of layering it;
  // one-shots carry on.
  sys->stopSource(this, false);
  sys->add({clip, this, 0.0, 1.0f, loop, false});
}

void AudioSource::stop() {
  if (AudioSystem* sys = system()) sys->stopSource(this, false);
}

void AudioSource::playOneShot(const ClipRef& c, float volumeScale) {
  AudioSystem* sys = system();
  if (!sys || !c) return;
  sys->add({c, this, 0.0, volumeScale, false, true});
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

void AudioListener::update() {
  if (AudioSystem* sys = engine().find<AudioSystem>()) sys->setListener(transform().position());
}

}  // namespace eng
