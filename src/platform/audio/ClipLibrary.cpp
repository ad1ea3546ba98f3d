/*
 * Turns registered designs into clips and keeps them under a key, so that later requests can share
 * a clip and its samples. addSound() and addSong() only store recipes; sound(), takes(), music(),
 * composed() and speech() build a clip with a render function, and keep() files it. Rendering
 * waits for AudioClip::prepare(), and a clip made of others prepares those first. Designs have to
 * be added before they are asked for, since an unknown name gives a short silent clip.
 */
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

}  // namespace

void ClipLibrary::addSound(const std::string& name, double seconds, int takes, std::function<Samples(int)> render) {
  // At least one take, because sound() reads the first element of takes() without looking at the
  // count.
  sounds_[name] = Sound{seconds, std::max(1, takes), std::move(render)};
}

void ClipLibrary::addSong(const std::string& name, double seconds, std::function<Samples()> render) {
  songs_[name] = Song{seconds, std::move(render)};
}

ClipRef ClipLibrary::find(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

ClipRef ClipLibrary::keep(std::shared_ptr<AudioClip> clip, std::string key) {
  // Without a render function prepare() does nothing, so the samples stay empty.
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
    // Filed under the name, so the next request finds this clip above and does not note the name
    // again.
    return {keep(blank(name, kSilentSeconds, AudioBus::Effects))};
  }
  std::vector<ClipRef> out;
  const Sound& s = design->second;
  for (int take = 0; take < s.takes; ++take) {
    const std::string clipName = takeName(name, take);
    if (ClipRef c = find(clipName)) {
      out.push_back(c);
      continue;
    }
    auto clip = blank(clipName, s.seconds, AudioBus::Effects);
    clip->render = [render = s.render, take] { return render(take); };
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
  // A 10 second loop asked to last 25 gives ceil(2.5) = 3 repeats, the key "name*3" and a length
  // of 30.
  const double repeats = atLeast > loop ? std::ceil(atLeast / loop) : 1.0;
  const std::string key = repeats > 1 ? name + "*" + std::to_string(static_cast<int>(repeats)) : name;
  if (ClipRef c = find(key)) return c;
  auto clip = blank(name, loop * repeats, AudioBus::Music);
  clip->repeats = repeats > 1;
  // Every length of one song shares the loop's samples.
  if (key != name) {
    // With no minimum length the key equals the name, so this inner call takes the other branch
    // and goes no deeper.
    const ClipRef first = music(name);
    clip->render = [first] {
      first->prepare();
      return first->samples;
    };
  } else {
    clip->render = song->second.render;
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
    // A later take such as "step#2" is a clip but no design, so takes("step") must have run
    // before, or sound() gives silence here.
    if (!c) c = sound(p.sound);
    if (!fixed) length = std::max(length, p.at + c->length);
    placed.emplace_back(c, std::move(p));
  }
  auto clip = blank(name, length, AudioBus::Effects);
  clip->render = [placed, length] {
    Samples out(static_cast<std::size_t>(std::ceil(length * kRate)), 0.0f);
    for (const auto& [c, p] : placed) {
      c->prepare();
      const auto at = static_cast<std::size_t>(std::llround(p.at * kRate));
      // Parts add up where they overlap, and whatever runs past a fixed length is cut off.
      for (std::size_t i = 0; i < c->samples.size() && at + i < out.size(); ++i) out[at + i] += c->samples[i] * p.gain;
    }
    return out;
  };
  return keep(clip);
}

ClipRef ClipLibrary::speech(const std::string& name, const std::string& path, std::function<void(Samples&)> process) {
  if (ClipRef c = find(name)) return c;
  const std::optional<double> seconds = wavSeconds(path);
  // Nothing is filed, so a later call tries the file again.
  if (!seconds) return nullptr;
  auto clip = blank(name, *seconds, AudioBus::Speech);
  clip->render = [path, process] {
    std::optional<WavData> wav = readWav(path);
    if (!wav) return Samples{};
    Samples samples = resampled(wav->samples, wav->sampleRate, kAudioSampleRate);
    if (process) process(samples);
    return samples;
  };
  return keep(clip);
}

}  // namespace eng
