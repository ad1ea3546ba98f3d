/*
 * Turns layered recipes into mono float samples. render() picks a take's seed and pitch,
 * addLayers() mixes every layer into one buffer through renderLayer(), and then come reverb, loop
 * folding and peak scaling. That order matters: folding needs the reverb's tail, and scaling needs
 * the final peak. Noise, phase and filter state live only as long as one layer's rendering.
 * applyRadio() is a separate chain for samples that already exist.
 */
#include "content/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content::synth {

namespace {

constexpr double kRate = kSampleRate;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kSixtyDb = 6.907755;  // ln(1000): an exponential that falls 60 dB
constexpr double kEndFade = 0.003;     // seconds faded at a layer's end, against clicks

// A small fast generator for noise; the same seed gives the same sound.
struct Noise {
  std::uint32_t state;
  // A state of zero would stay zero through every shift and xor, so seed 0 is replaced.
  explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Dividing by 2^32 keeps the result below 1, the range an oscillator phase has to stay in.
  double uniform() { return static_cast<double>(next()) / 4294967296.0; }  // 0 .. 1
  double bipolar() { return uniform() * 2.0 - 1.0; }
};

// The band-limiting correction of a step in a naive waveform (polyBLEP).
double blep(double t, double dt) {
  // In the first sample after the wrap the correction runs from -1 to 0: t = 0.001 with dt = 0.01
  // gives 0.1 + 0.1 - 0.01 - 1 = -0.81.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // In the last sample before the wrap it rises from 0 to 1.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Expects a phase in [0, 1) and dt as the phase step per sample. Sine and triangle have no jumps,
// so they need no correction.
double oscillator(Wave wave, double phase, double dt) {
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Triangle: return 4.0 * std::abs(phase - 0.5) - 1.0;
    // The saw falls from 1 to -1 at the wrap, so the correction is subtracted; both sides then
    // meet at 0.
    case Wave::Saw: return 2.0 * phase - 1.0 - blep(phase, dt);
    case Wave::Square: {
      double v = phase < 0.5 ? 1.0 : -1.0;
      v += blep(phase, dt);
      // The square's falling edge lies half a cycle later, hence the shifted phase and the
      // opposite sign.
      v -= blep(std::fmod(phase + 0.5, 1.0), dt);
      return v;
    }
    case Wave::Noise:
    case Wave::Crackle: return 0.0;  // made by the caller
  }
  return 0.0;
}

// A state-variable filter (trapezoidal), stable under fast cutoff changes.
struct Svf {
  // ic1 and ic2 carry the signal from sample to sample; the coefficients stay 0 until tune() runs,
  // so it must come before the first process().
  double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
  void tune(double cutoff, double q) {
    // The tangent grows without bound towards half the sample rate; the clamp stops at 9922.5 Hz.
    const double fc = std::clamp(cutoff, 20.0, 0.45 * kRate);
    const double g = std::tan(M_PI * fc / kRate);
    k = 1.0 / std::max(0.05, q);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  double process(double v0, Filter kind) {
    const double v3 = v0 - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    switch (kind) {
      case Filter::LowPass: return v2;
      case Filter::BandPass: return v1;
      case Filter::HighPass: return v0 - k * v1 - v2;
      case Filter::None: return v0;
    }
    return v0;
  }
};

// With attack 0.01, hold 0, decay 0.2 and sustain 0.5, the level at t = 0.11 is 0.5 + 0.5 *
// exp(-3.45), about 0.516.
double envelopeAt(const Layer& l, double t) {
  if (t < l.attack) return l.attack > 0 ? t / l.attack : 1.0;
  const double u = t - l.attack;
  if (u < l.hold) return 1.0;
  const double d = u - l.hold;
  const double fall = l.decay > 0 ? std::exp(-kSixtyDb * d / l.decay) : 0.0;
  return l.sustain + (1.0 - l.sustain) * fall;
}

void renderLayer(const Layer& l, std::vector<float>& out, std::size_t offset, double pitch, double gate, float gain,
                 std::uint32_t seed) {
  // layerSeconds() counts the delay; from here on time runs from the layer's own start.
  const double seconds = layerSeconds(l, gate) - l.delay;
  if (seconds <= 0) return;
  const std::size_t start = offset + static_cast<std::size_t>(std::lround(l.delay * kRate));
  const auto n = static_cast<std::size_t>(std::ceil(seconds * kRate));
  // The buffer only grows, so what earlier layers mixed in is kept.
  if (out.size() < start + n) out.resize(start + n, 0.0f);

  Noise noise(seed);
  const int unison = std::max(1, l.unison);
  std::array<double, 8> phases{};
  std::array<double, 8> spread{};
  for (int u = 0; u < unison && u < 8; ++u) {
    phases[static_cast<std::size_t>(u)] = noise.uniform();
    // Three voices with detuneCents 10 get -10, 0 and +10 cents. A single voice is handled apart
    // because unison - 1 would divide by zero.
    const double cents = unison == 1 ? 0.0 : l.detuneCents * (2.0 * u / (unison - 1) - 1.0);
    spread[static_cast<std::size_t>(u)] = std::pow(2.0, cents / 1200.0);
  }
  double modPhase = 0.0;
  Svf svf;
  // Maps 0 .. 1 to a gain of 1 .. 10; dividing by tanh(drive) later brings a full-scale input back
  // to 1.
  const double drive = 1.0 + 9.0 * static_cast<double>(l.drive);
  const double driveNorm = std::tanh(drive);
  // The release fades from the level reached at the gate, so a note let go during its attack does
  // not jump.
  const double gateLevel = gate >= 0 ? envelopeAt(l, gate) : 0.0;
  const int voices = std::min(unison, 8);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = l.frequency.at(t) * pitch;
    double v = 0.0;
    if (l.wave == Wave::Noise) {
      v = noise.bipolar();
    } else if (l.wave == Wave::Crackle) {
      // One draw per sample decides on an impulse: 2205 per second is a chance of 0.1. Its size is
      // 0.3 to 1, with a random sign.
      if (noise.uniform() < f / kRate) v = (0.3 + 0.7 * noise.uniform()) * (noise.next() & 1u ? 1.0 : -1.0);
    } else {
      double bend = 0.0;
      if (l.fmRatio > 0) {
        // The index is in radians and phases are in cycles, hence the division by two pi.
        bend = l.fmIndex.at(t) * std::sin(kTwoPi * modPhase) / kTwoPi;
        modPhase += f * l.fmRatio / kRate;
        modPhase -= std::floor(modPhase);
      }
      for (int u = 0; u < voices; ++u) {
        const auto k = static_cast<std::size_t>(u);
        const double dt = f * spread[k] / kRate;
        double p = phases[k] + bend;
        // The bend can be negative; floor turns -0.25 into 0.75, where truncation would leave it
        // outside the range.
        p -= std::floor(p);
        v += oscillator(l.wave, p, dt);
        phases[k] += dt;
        phases[k] -= std::floor(phases[k]);
      }
      // Voices at unrelated phases add in power, so the square root keeps the level about even.
      v /= std::sqrt(static_cast<double>(voices));
    }
    if (l.filter != Filter::None) {
      // Retuning every eighth sample saves work, and i = 0 is among them, so the filter is tuned
      // before its first use.
      if ((i & 7u) == 0) svf.tune(l.cutoff.at(t), l.resonance);
      v = svf.process(v, l.filter);
    }
    if (l.drive > 0) v = std::tanh(v * drive) / driveNorm;
    double env = gate >= 0 && t >= gate ? gateLevel * std::exp(-kSixtyDb * (t - gate) / std::max(1e-3f, l.release))
                                        : envelopeAt(l, t);
    const double left = seconds - t;
    if (left < kEndFade) env *= left / kEndFade;
    out[start + i] += static_cast<float>(v * env * l.gain * gain);
  }
}

}  // namespace

float Glide::at(double t) const {
  if (seconds <= 0.0f || from == to) return to;
  const double u = std::min(1.0, t / seconds);
  // Equal times give equal ratios: 100 to 400 passes 200 halfway. This needs both ends above zero;
  // otherwise the glide is linear.
  if (from > 0 && to > 0) return static_cast<float>(from * std::pow(to / from, u));
  return static_cast<float>(from + (to - from) * u);
}

double layerSeconds(const Layer& l, double gate) {
  const double played = l.attack + l.hold + l.decay;
  double end = played;
  if (gate >= 0) {
    const double released = gate + l.release;
    // A sustaining layer lasts until its release ends, others until whichever comes first: a 0.2 s
    // decay with gate 0.05 and release 0.05 ends at 0.1 s.
    end = l.sustain > 0 ? released : std::min(played, released);
  }
  return l.delay + end;
}

double designSeconds(const SoundDesign& d) {
  if (d.loopSeconds > 0) return d.loopSeconds;
  double longest = 0.0;
  for (const Layer& l : d.layers) longest = std::max(longest, layerSeconds(l));
  return longest + (d.reverb.mix > 0 ? d.reverb.seconds : 0.0);
}

void addLayers(const SoundDesign& design, std::vector<float>& out, std::size_t offset, double pitch, double gate,
               float gain, std::uint32_t seed) {
  std::uint32_t layerSeed = seed;
  for (const Layer& l : design.layers) {
    // Stepping the seed per layer keeps two noise layers of one design from being copies of each
    // other.
    layerSeed = layerSeed * 1664525u + 1013904223u;
    renderLayer(l, out, offset, pitch, gate, gain, layerSeed);
  }
}

namespace {

// A mono reverberator of eight damped combs into four all-passes. `passes`
// runs the input through more than once with the state kept, so that a loop
// comes out with the tail of its end already over its start.
std::vector<float> reverbOf(const Reverb& r, const std::vector<float>& in, int passes) {
  static constexpr std::array<int, 8> kCombs{557, 593, 641, 677, 709, 743, 779, 811};
  static constexpr std::array<int, 4> kAllPasses{277, 219, 173, 113};
  struct Comb {
    std::vector<float> line;
    std::size_t at = 0;
    float store = 0;
  };
  std::array<Comb, 8> combs;
  std::array<std::vector<float>, 4> allPasses;
  std::array<std::size_t, 4> apAt{};
  std::array<float, 8> feedback{};
  for (std::size_t c = 0; c < combs.size(); ++c) {
    combs[c].line.assign(static_cast<std::size_t>(kCombs[c]), 0.0f);
    const double delay = kCombs[c] / kRate;
    // The gain per trip round the line that loses 60 dB in r.seconds: 557 samples are 0.0253 s, so
    // 1.2 s gives about 0.865.
    feedback[c] = static_cast<float>(std::pow(10.0, -3.0 * delay / std::max(0.1f, r.seconds)));
  }
  for (std::size_t a = 0; a < allPasses.size(); ++a) allPasses[a].assign(static_cast<std::size_t>(kAllPasses[a]), 0.0f);
  const float damp = std::clamp(r.damping, 0.0f, 0.95f);
  std::vector<float> wet(in.size(), 0.0f);
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < in.size(); ++i) {
      const float x = in[i];
      float sum = 0.0f;
      for (std::size_t c = 0; c < combs.size(); ++c) {
        Comb& comb = combs[c];
        const float y = comb.line[comb.at];
        // This low-pass sits inside the feedback, so high tones die away faster than low ones.
        comb.store = y * (1.0f - damp) + comb.store * damp;
        comb.line[comb.at] = x + comb.store * feedback[c];
        if (++comb.at == comb.line.size()) comb.at = 0;
        sum += y;
      }
      float y = sum * 0.125f;
      for (std::size_t a = 0; a < allPasses.size(); ++a) {
        std::vector<float>& line = allPasses[a];
        const float b = line[apAt[a]];
        // The line must take this stage's input before y is replaced by its output.
        line[apAt[a]] = y + b * 0.5f;
        y = b - y;
        if (++apAt[a] == line.size()) apAt[a] = 0;
      }
      // Earlier passes only fill the delay lines.
      if (pass == passes - 1) wet[i] = y;
    }
  }
  return wet;
}

}  // namespace

void applyReverb(const Reverb& r, std::vector<float>& samples) {
  if (r.mix <= 0 || samples.empty()) return;
  const std::vector<float> wet = reverbOf(r, samples, 1);
  // The tail of eight combs carries about three times the dry level.
  const float mix = std::clamp(r.mix, 0.0f, 1.0f);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = samples[i] * (1.0f - mix) + wet[i] * mix * 3.0f;
}

std::vector<float> loopReverb(const Reverb& r, const std::vector<float>& loop) {
  std::vector<float> wet = reverbOf(r, loop, 2);
  for (float& s : wet) s *= 3.0f;
  return wet;
}

float peakOf(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

void foldLoop(std::vector<float>& samples, std::size_t length) {
  if (length == 0) return;
  if (samples.size() < length) samples.resize(length, 0.0f);
  // The modulo folds tails longer than one loop: with length 100, sample 250 lands on 50.
  for (std::size_t i = length; i < samples.size(); ++i) samples[i % length] += samples[i];
  samples.resize(length);
}

void normalize(std::vector<float>& samples, float peakDb) {
  const float peak = peakOf(samples);
  // Silence has no peak to divide by and is left as it is.
  if (peak <= 0.0f) return;
  const float scale = std::pow(10.0f, peakDb / 20.0f) / peak;
  for (float& s : samples) s *= scale;
}

std::uint32_t seedOf(const std::string& name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::vector<float> render(const SoundDesign& design, int variant, std::uint32_t seed) {
  std::uint32_t takeSeed = seed + 0x51ed27u * static_cast<std::uint32_t>(variant);
  double pitch = 1.0;
  if (variant > 0 && design.vary > 0) {
    Noise n(takeSeed);
    pitch = 1.0 + design.vary * n.bipolar();
    // The layers get a fresh draw as their seed, apart from the one that set the pitch.
    takeSeed = n.next();
  }
  std::vector<float> out;
  addLayers(design, out, 0, pitch, -1.0, 1.0f, takeSeed);
  // applyReverb() never lengthens the buffer, so the tail's room is added first.
  if (design.reverb.mix > 0) out.resize(out.size() + static_cast<std::size_t>(design.reverb.seconds * kRate), 0.0f);
  applyReverb(design.reverb, out);
  if (design.loopSeconds > 0) foldLoop(out, static_cast<std::size_t>(std::llround(design.loopSeconds * kRate)));
  normalize(out, design.peakDb);
  return out;
}

void applyRadio(std::vector<float>& samples, const Radio& r, std::uint32_t seed) {
  // Levelling first makes the hiss and the drive act alike on quiet and loud recordings.
  normalize(samples, -1.0f);
  // Two one-pole high-passes and two low-passes: a gentle band.
  const float hp = std::exp(static_cast<float>(-2.0 * M_PI * r.lowCut / kRate));
  const float lp = std::exp(static_cast<float>(-2.0 * M_PI * r.highCut / kRate));
  float h1 = 0, h2 = 0, x1 = 0, x2 = 0, l1 = 0, l2 = 0;
  const float drive = 1.0f + 6.0f * r.drive;
  const float driveNorm = std::tanh(drive);
  Noise noise(seed);
  for (float& s : samples) {
    // The hiss goes through the radio's band too.
    s += static_cast<float>(noise.bipolar()) * r.hiss;
    // Passes on changes of the input and lets a constant level decay towards zero.
    h1 = hp * (h1 + s - x1);
    x1 = s;
    h2 = hp * (h2 + h1 - x2);
    x2 = h1;
    l1 = (1 - lp) * h2 + lp * l1;
    l2 = (1 - lp) * l1 + lp * l2;
    s = std::tanh(l2 * drive) / driveNorm;
  }
  normalize(samples, r.peakDb);
}

}  // namespace content::synth
