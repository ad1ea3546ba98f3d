#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Wav.h"

namespace eng {

namespace {

constexpr double kRate = kAudioSampleRate;
constexpr double kSilentSeconds = 0.05;

std::string takeName(const std::string& name, int take) {
  return take == 0 ? name : name + "#" + std::to_string(take + 1);
}

std::shared_ptr<AudioClip> blank(const std::string& name, double length, AudioBus bus) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->length = length;
  clip->bus = bus;
  return clip;
}

// Band-limits, saturates and adds a little hiss, as a radio would.
void throughRadio(std::vector<float>& samples, const RadioVoice& r, std::uint32_t seed) {
  synth::normalize(samples, -1.0f);
  // Two one-pole high-passes and two low-passes: a gentle band.
  const float hp = std::exp(static_cast<float>(-2.0 * M_PI * r.lowCut / kRate));
  const float lp = std::exp(static_cast<float>(-2.0 * M_PI * r.highCut / kRate));
  float h1 = 0, h2 = 0, x1 = 0, x2 = 0, l1 = 0, l2 = 0;
  const float drive = 1.0f + 6.0f * r.drive;
  const float driveNorm = std::tanh(drive);
  std::uint32_t noise = seed | 1u;
  for (float& s : samples) {
    // The hiss goes through the radio's band too.
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    s += (static_cast<float>(noise) / 4294967296.0f - 0.5f) * 2.0f * r.hiss;
    h1 = hp * (h1 + s - x1);
    x1 = s;
    h2 = hp * (h2 + h1 - x2);
    x2 = h1;
    l1 = (1 - lp) * h2 + lp * l1;
    l2 = (1 - lp) * l1 + lp * l2;
    s = std::tanh(l2 * drive) / driveNorm;
  }
  synth::normalize(samples, r.peakDb);
}

}  // namespace

void ClipLibrary::addSound(const std::string& name, synth::SoundDesign design) {
  sounds_[name] = std::move(design);
}

void ClipLibrary::addSong(synth::Song song) {
  const std::string name = song.name;
  songs_[name] = std::move(song);
}

ClipRef ClipLibrary::find(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

ClipRef ClipLibrary::keep(std::shared_ptr<AudioClip> clip, std::string key) {
  if (!withSamples_) clip->render = nullptr;
  clips_[key.empty() ? clip->name : key] = clip;
  return clip;
}

ClipRef ClipLibrary::sound(const std::string& name) { return takes(name).front(); }

std::vector<ClipRef> ClipLibrary::takes(const std::string& name) {
  auto design = sounds_.find(name);
  if (design == sounds_.end()) {
    if (ClipRef c = find(name)) return {c};
    missing_.push_back(name);
    return {keep(blank(name, kSilentSeconds, AudioBus::Effects))};
  }
  std::vector<ClipRef> out;
  const synth::SoundDesign& d = design->second;
  const double seconds = synth::designSeconds(d);
  for (int take = 0; take < std::max(1, d.variants); ++take) {
    const std::string clipName = takeName(name, take);
    if (ClipRef c = find(clipName)) {
      out.push_back(c);
      continue;
    }
    auto clip = blank(clipName, seconds, AudioBus::Effects);
    const std::uint32_t seed = synth::seedOf(name);
    clip->render = [d, take, seed] { return synth::render(d, take, seed); };
    out.push_back(keep(clip));
  }
  return out;
}

ClipRef ClipLibrary::music(const std::string& name, double atLeast) {
  auto song = songs_.find(name);
  if (song == songs_.end()) {
    missing_.push_back(name);
    return keep(blank(name, kSilentSeconds, AudioBus::Music));
  }
  const double loop = song->second.seconds;
  const double repeats = atLeast > loop ? std::ceil(atLeast / loop) : 1.0;
  const std::string key = repeats > 1 ? name + "*" + std::to_string(static_cast<int>(repeats)) : name;
  if (ClipRef c = find(key)) return c;
  auto clip = blank(name, loop * repeats, AudioBus::Music);
  clip->repeats = repeats > 1;
  // Several lengths of one song share the loop's samples.
  if (ClipRef first = find(name); first && key != name) {
    clip->render = [first] {
      first->prepare();
      return first->samples;
    };
  } else {
    const synth::Song s = song->second;
    clip->render = [s] { return synth::renderLoop(s); };
  }
  return keep(clip, key);
}

ClipRef ClipLibrary::composed(const std::string& name, std::vector<Placed> parts, double length) {
  if (ClipRef c = find(name)) return c;
  const bool fixed = length > 0;
  if (!fixed) length = kSilentSeconds;
  std::vector<std::pair<ClipRef, Placed>> placed;
  for (Placed& p : parts) {
    ClipRef c = find(p.sound);
    if (!c) c = sound(p.sound);
    if (!fixed) length = std::max(length, p.at + c->length);
    placed.emplace_back(c, std::move(p));
  }
  auto clip = blank(name, length, AudioBus::Effects);
  clip->render = [placed, length] {
    std::vector<float> out(static_cast<std::size_t>(std::ceil(length * kRate)), 0.0f);
    for (const auto& [c, p] : placed) {
      c->prepare();
      const auto at = static_cast<std::size_t>(std::llround(p.at * kRate));
      for (std::size_t i = 0; i < c->samples.size() && at + i < out.size(); ++i) out[at + i] += c->samples[i] * p.gain;
    }
    return out;
  };
  return keep(clip);
}

ClipRef ClipLibrary::speech(const std::string& name, const std::string& path, const RadioVoice& radio) {
  if (ClipRef c = find(name)) return c;
  const std::optional<double> seconds = wavSeconds(path);
  if (!seconds) return nullptr;
  auto clip = blank(name, *seconds, AudioBus::Speech);
  const std::uint32_t seed = synth::seedOf(name);
  clip->render = [path, radio, seed] {
    std::optional<WavData> wav = readWav(path);
    if (!wav) return std::vector<float>{};
    std::vector<float> samples = resampled(wav->samples, wav->sampleRate, kAudioSampleRate);
    throughRadio(samples, radio, seed);
    return samples;
  };
  return keep(clip);
}

}  // namespace eng
