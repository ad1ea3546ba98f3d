// The sound designer: every effect of the game is a recipe of a few layers
// (an oscillator or noise, a pitch glide, a filter, an envelope), rendered
// into samples when it is first needed. The recipes are content, so a sound
// is tuned by changing numbers, not code. Musical instruments are the same
// recipes played at a note's pitch for the note's length (see Sequencer.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content::synth {

// The rate of every rendered sound, mono: the engine's clip rate
// (eng::kAudioSampleRate; the game host checks that the two agree).
inline constexpr int kSampleRate = 22050;

enum class Wave { Sine, Triangle, Square, Saw, Noise, Crackle };
enum class Filter { None, LowPass, HighPass, BandPass };

// A value that glides exponentially from `from` to `to` over `seconds`
// (at once when seconds is 0), then stays.
struct Glide {
  float from = 0.0f;
  float to = 0.0f;
  float seconds = 0.0f;
  float at(double t) const;
};

struct Layer {
  Wave wave = Wave::Sine;
  // Hz; in an instrument, a multiple of the note's frequency (1 = the note).
  // For crackle, the impulses per second.
  Glide frequency{440.0f, 440.0f, 0.0f};
  int unison = 1;            // oscillators spread over `detuneCents`
  float detuneCents = 0.0f;
  float fmRatio = 0.0f;      // a sine at this multiple of the frequency bends the phase ...
  Glide fmIndex;             // ... by this many radians
  Filter filter = Filter::None;
  Glide cutoff{2000.0f, 2000.0f, 0.0f};  // Hz
  float resonance = 0.707f;  // the filter's Q
  // Envelope: a linear rise over `attack`, full level for `hold`, then an
  // exponential fall towards `sustain` that loses 60 dB in `decay`. Where the
  // sound has a gate (a note's length), it fades out over `release` after it.
  float attack = 0.002f;
  float hold = 0.0f;
  float decay = 0.2f;
  float sustain = 0.0f;
  float release = 0.05f;
  float gain = 1.0f;
  float delay = 0.0f;        // seconds before the layer starts
  float drive = 0.0f;        // 0 clean .. 1 hard saturation
};

// A mono reverberator's share of the output and the time its tail takes to
// fall by 60 dB.
struct Reverb {
  float mix = 0.0f;
  float seconds = 1.2f;
  float damping = 0.4f;  // 0 bright .. 1 dark tail
};

struct SoundDesign {
  std::vector<Layer> layers;
  Reverb reverb;
  float peakDb = -6.0f;  // the rendered sound is scaled to this peak
  int variants = 1;      // takes with other noise and a pitch spread of ±vary
  float vary = 0.0f;
  // Above 0: the sound is a loop of this length (an engine's drone); what
  // rings past its end sounds over its start.
  float loopSeconds = 0.0f;
};

// Seconds a layer sounds for a gate of `gate` seconds (no gate: the
// envelope plays out).
double layerSeconds(const Layer& layer, double gate = -1.0);
// Seconds the whole design sounds, its reverb tail included.
double designSeconds(const SoundDesign& design);

// Adds the layers of `design` into `out` from sample `offset`, at `pitch`
// times their frequencies, for a gate of `gate` seconds (below 0: none),
// scaled by `gain`; `seed` chooses the noise. `out` grows as needed.
void addLayers(const SoundDesign& design, std::vector<float>& out, std::size_t offset, double pitch, double gate,
               float gain, std::uint32_t seed);
// The reverb of `r` applied in place (a tail must already have room).
void applyReverb(const Reverb& r, std::vector<float>& samples);
// The reverb's tail alone (fully wet) of a loop played over and over: the
// end's tail rings on over the start.
std::vector<float> loopReverb(const Reverb& r, const std::vector<float>& loop);
// Scales the samples so that their largest magnitude is `peakDb` dBFS.
void normalize(std::vector<float>& samples, float peakDb);
float peakOf(const std::vector<float>& samples);

// How a briefing voice is made to sound like a field radio.
struct Radio {
  float lowCut = 300.0f;   // Hz
  float highCut = 3400.0f;
  float drive = 0.3f;
  float hiss = 0.01f;      // of full scale
  float peakDb = -3.0f;
};
// Band-limits, saturates and adds a little hiss, as a radio would.
void applyRadio(std::vector<float>& samples, const Radio& radio, std::uint32_t seed);
// Adds what lies past `length` samples back over the start, then cuts there.
void foldLoop(std::vector<float>& samples, std::size_t length);

// One finished take of an effect: layers, reverb, level. Variant 0 is the
// design as written; others vary the pitch and the noise.
std::vector<float> render(const SoundDesign& design, int variant = 0, std::uint32_t seed = 1);

// A seed from a name, so that each sound has noise of its own.
std::uint32_t seedOf(const std::string& name);

}  // namespace content::synth
