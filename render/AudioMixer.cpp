/*
 * Keeps a list of playing voices in step with the game's and adds them up into mono samples.
 * sync() rebuilds voices_ from the game's list, carrying over the read cursor of each voice it
 * recognises, and fixes the gains; mix() then moves those cursors on as it fills the device's
 * buffer.
 */
#include "render/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// The game adds the same step to every voice, so a voice that carries on is
// where it was plus the step to within rounding.
constexpr double kSameVoice = 1e-6;

float gainOf(const eng::AudioSystem::Voice& v) {
  float g = v.volumeScale;
  if (v.source) g *= v.source->mute ? 0.0f : std::clamp(v.source->volume, 0.0f, 1.0f);
  return g;
}

}  // namespace

void AudioMixer::sync(const std::vector<eng::AudioSystem::Voice>& voices, double advanced) {
  // matched stops two identical voices, such as one clip started twice in a frame, from both
  // claiming the same entry.
  for (Playing& p : voices_) p.matched = false;
  std::vector<Playing> next;
  next.reserve(voices.size());
  for (const eng::AudioSystem::Voice& v : voices) {
    if (!v.clip) continue;
    auto same = std::find_if(voices_.begin(), voices_.end(), [&](const Playing& p) {
      if (p.matched || p.clip != v.clip || p.source != v.source || p.loop != v.loop || p.oneShot != v.oneShot ||
          p.volumeScale != v.volumeScale) {
        return false;
      }
      double expected = p.gamePosition + advanced;
      const double length = v.clip->length;
      // A loop wraps as the game's position does: length 2.0, position 1.99 and a step of 0.02
      // give 0.01.
      if (p.loop && length > 0.0) expected = std::fmod(expected, length);
      double gap = std::abs(expected - v.position);
      // Positions either side of the loop point are close: 1.9999999 against 0.0 in a 2 s loop is
      // a gap of 0.0000001.
      if (p.loop && length > 0.0) gap = std::min(gap, length - gap);
      return gap < kSameVoice;
    });
    Playing p;
    if (same != voices_.end()) {
      same->matched = true;
      // Keeps the old cursor rather than recomputing it from the game's position, so playback runs
      // on without a jump.
      p = *same;
    } else {
      p.clip = v.clip;
      p.source = v.source;
      p.loop = v.loop;
      p.oneShot = v.oneShot;
      p.volumeScale = v.volumeScale;
      p.cursor = static_cast<std::size_t>(std::max(0.0, v.position) * kSampleRate + 0.5);
    }
    p.gamePosition = v.position;
    p.gain = gainOf(v) * (v.clip->music ? musicVolume_ : effectsVolume_);
    next.push_back(std::move(p));
  }
  voices_ = std::move(next);
}

void AudioMixer::setVolumes(float music, float effects) {
  musicVolume_ = std::clamp(music, 0.0f, 1.0f);
  effectsVolume_ = std::clamp(effects, 0.0f, 1.0f);
}

void AudioMixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + frames, 0.0f);
  for (Playing& p : voices_) {
    const std::vector<float>& s = p.clip->samples;
    if (s.empty()) continue;
    for (std::size_t i = 0; i < frames; ++i) {
      if (p.cursor >= s.size()) {
        if (!p.loop) break;
        p.cursor = 0;
      }
      out[i] += s[p.cursor++] * p.gain;
    }
  }
  // Clamped only once all voices are in: 0.8 + 0.8 - 0.7 gives 0.9, where clamping after each
  // voice would give 0.3.
  for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::size_t AudioMixer::audibleCount() const {
  return static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Playing& p) {
    return p.gain > 0.0f && !p.clip->samples.empty() && (p.loop || p.cursor < p.clip->samples.size());
  }));
}

}  // namespace render
