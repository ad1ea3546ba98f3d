/*
 * Carries the game's voices over into a list with read positions of its own, then sums them into
 * mono samples. sync() pairs each game voice with the entry it continues, or starts a new one, and
 * refreshes its gain; mix() reads samples from each entry's cursor, lowers the music under speech
 * and limits the sum. Once a voice has started, its cursor moves only in mix(), so small
 * differences between game time and device time cause no jumps. The duck and limiter gains last
 * from one mix() call to the next, so both glide on across block borders.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The game adds the same step to every voice, so a voice that carries on is
// where it was plus the step to within rounding.
constexpr double kSameVoice = 1e-6;
// Per-sample smoothing of the music's fall under speech and its return, and
// of the limiter's recovery.
const float kDuckDown = 1.0f - std::exp(-1.0f / (0.08f * AudioMixer::kSampleRate));
// Closes about 63% of the remaining gap in 0.6 seconds, much slower than the fall, which takes
// 0.08 for the same share.
const float kDuckUp = 1.0f - std::exp(-1.0f / (0.6f * AudioMixer::kSampleRate));
const float kLimiterRelease = 1.0f - std::exp(-1.0f / (0.15f * AudioMixer::kSampleRate));

float gainOf(const AudioSystem::Voice& v) {
  float g = v.volumeScale;
  if (v.source) g *= v.source->mute ? 0.0f : std::clamp(v.source->volume, 0.0f, 1.0f);
  return g;
}

}  // namespace

void AudioMixer::setBusGain(AudioBus bus, float gain) {
  busGains_[static_cast<std::size_t>(bus)] = std::clamp(gain, 0.0f, 1.0f);
}

void AudioMixer::sync(const std::vector<AudioSystem::Voice>& voices, double advanced) {
  for (Playing& p : voices_) p.matched = false;
  std::vector<Playing> next;
  next.reserve(voices.size());
  for (const AudioSystem::Voice& v : voices) {
    if (!v.clip) continue;
    auto same = std::find_if(voices_.begin(), voices_.end(), [&](const Playing& p) {
      if (p.matched || p.clip != v.clip || p.source != v.source || p.loop != v.loop || p.oneShot != v.oneShot ||
          p.volumeScale != v.volumeScale) {
        return false;
      }
      double expected = p.gamePosition + advanced;
      const double length = v.clip->length;
      if (p.loop && length > 0.0) expected = std::fmod(expected, length);
      double gap = std::abs(expected - v.position);
      // Measured around the loop: with a length of 2, an expected 1.9999999 and a position of
      // 0.0000001 are 0.0000002 apart, not almost 2.
      if (p.loop && length > 0.0) gap = std::min(gap, length - gap);
      return gap < kSameVoice;
    });
    Playing p;
    if (same != voices_.end()) {
      // Claims the entry, so that two identical voices started in the same frame each go on from
      // an entry of their own.
      same->matched = true;
      p = *same;
    } else {
      p.clip = v.clip;
      p.source = v.source;
      p.loop = v.loop;
      p.oneShot = v.oneShot;
      p.volumeScale = v.volumeScale;
      p.cursor = static_cast<std::size_t>(std::max(0.0, v.position) * kSampleRate + 0.5);
      // The position can lie past the stored loop: with 44100 samples, 5 seconds is sample 110250,
      // which becomes 22050.
      if (p.clip->repeats && !p.clip->samples.empty()) p.cursor %= p.clip->samples.size();
      p.order = nextOrder_++;
    }
    // Taken from the game rather than added up here, so rounding errors do not pile up over many
    // syncs.
    p.gamePosition = v.position;
    p.gain = gainOf(v);
    next.push_back(std::move(p));
  }
  voices_ = std::move(next);
}

bool AudioMixer::sounding(const Playing& p) const {
  const std::vector<float>& s = p.clip->samples;
  return p.gain > 0.0f && !s.empty() && (p.loop || p.clip->repeats || p.cursor < s.size());
}

void AudioMixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + frames, 0.0f);
  // Only the newest piece of music is heard; speech lowers it.
  const Playing* music = nullptr;
  bool speaking = false;
  for (const Playing& p : voices_) {
    if (!sounding(p)) continue;
    if (p.clip->bus == AudioBus::Music && (!music || p.order > music->order)) music = &p;
    if (p.clip->bus == AudioBus::Speech) speaking = true;
  }
  // (Kept between calls: the device's thread should not allocate.)
  std::vector<float>& musicBus = musicBus_;
  musicBus.assign(frames, 0.0f);
  for (Playing& p : voices_) {
    const std::vector<float>& s = p.clip->samples;
    if (s.empty()) continue;
    const bool isMusic = p.clip->bus == AudioBus::Music;
    const AudioBus bus = p.clip->bus == AudioBus::Speech ? AudioBus::Effects : p.clip->bus;
    // Music that is not heard is still read, at gain 0, so its cursor keeps time and it comes back
    // in step when the newer piece ends.
    const float gain = isMusic && &p != music ? 0.0f : p.gain * busGain(bus);
    const bool wraps = p.loop || p.clip->repeats;
    float* into = isMusic ? musicBus.data() : out;
    for (std::size_t i = 0; i < frames; ++i) {
      if (p.cursor >= s.size()) {
        if (!wraps) break;
        p.cursor = 0;
      }
      into[i] += s[p.cursor++] * gain;
    }
  }
  const float duckTarget = speaking ? kSpeechDuck : 1.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    duck_ += (duckTarget - duck_) * (duckTarget < duck_ ? kDuckDown : kDuckUp);
    float x = out[i] + musicBus[i] * duck_;
    const float magnitude = std::abs(x);
    levels_.peak = std::max(levels_.peak, magnitude);
    // Smooth release, instant attack: the output never passes the ceiling.
    limiter_ += (1.0f - limiter_) * kLimiterRelease;
    if (magnitude * limiter_ > kCeiling) {
      // A sum of 1.96 sets the gain to 0.5, which brings this very sample down to 0.98.
      limiter_ = kCeiling / magnitude;
      ++levels_.limited;
    }
    levels_.deepestCut = std::min(levels_.deepestCut, limiter_);
    x *= limiter_;
    levels_.outputPeak = std::max(levels_.outputPeak, std::abs(x));
    out[i] = x;
  }
  levels_.frames += frames;
}

std::size_t AudioMixer::audibleCount() const {
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [&](const Playing& p) { return sounding(p); }));
}

}  // namespace eng
