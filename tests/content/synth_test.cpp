// The sound designer and the sequencer: a take is as long and as loud as its
// design says, repeatable, pitched where asked, and a song's loop repeats
// without a seam.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Sequencer.h"

namespace content::synth {
namespace {

constexpr double kRate = kSampleRate;

// Upward zero crossings a second: the frequency of a plain tone.
double crossingsPerSecond(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n * kRate / static_cast<double>(to - from);
}

Layer tone(float hz, float hold) {
  Layer l;
  l.wave = Wave::Sine;
  l.frequency = {hz, hz, 0};
  l.attack = 0.01f;
  l.hold = hold;
  l.decay = 0.1f;
  return l;
}

TEST(Synth, ATakeHasItsDesignsLengthPeakAndPitchAndTheSameSeedGivesTheSameSound) {
  SoundDesign d;
  d.layers = {tone(440, 0.5f)};
  Layer noise;
  noise.wave = Wave::Noise;
  noise.filter = Filter::LowPass;
  noise.cutoff = {800, 800, 0};
  noise.decay = 0.05f;
  noise.gain = 0.1f;
  noise.delay = 0.3f;
  d.layers.push_back(noise);
  d.peakDb = -6.0f;
  d.variants = 3;
  d.vary = 0.2f;
  const std::vector<float> a = render(d, 0, 7);
  EXPECT_NEAR(static_cast<double>(a.size()) / kRate, designSeconds(d), 2.0 / kRate);
  EXPECT_NEAR(designSeconds(d), 0.61, 1e-6);
  EXPECT_NEAR(peakOf(a), std::pow(10.0f, -6.0f / 20.0f), 1e-5f);
  EXPECT_NEAR(crossingsPerSecond(a, 2205, 6615), 440.0, 5.0);
  EXPECT_EQ(render(d, 0, 7), a);
  EXPECT_NE(render(d, 0, 8), a);  // other noise
  const std::vector<float> other = render(d, 2, 7);
  EXPECT_GT(std::abs(crossingsPerSecond(other, 2205, 6615) - 440.0), 5.0);  // another take, another pitch
}

TEST(Synth, GlidesAndFiltersShapeTheSound) {
  Glide g{400.0f, 100.0f, 2.0f};
  EXPECT_FLOAT_EQ(g.at(0), 400.0f);
  EXPECT_NEAR(g.at(1.0), 200.0f, 1e-3f);  // half way in time is half way in pitch
  EXPECT_FLOAT_EQ(g.at(5.0), 100.0f);
  // A low-pass leaves a low tone and takes most of a high one.
  auto level = [](float hz) {
    SoundDesign d;
    Layer l = tone(hz, 0.5f);
    l.filter = Filter::LowPass;
    l.cutoff = {500, 500, 0};
    d.layers = {l};
    std::vector<float> out;
    addLayers(d, out, 0, 1.0, -1.0, 1.0f, 1);
    return peakOf(out);
  };
  EXPECT_GT(level(200), 0.9f);
  EXPECT_LT(level(4000), 0.05f);
}

TEST(Sequencer, NotesPlayAtTheirPitchAndTheLoopCarriesItsEndOverItsStart) {
  Instrument pluck;
  pluck.name = "pluck";
  Layer l = tone(1.0f, 0.0f);  // the note's own frequency
  l.sustain = 1.0f;
  l.release = 0.3f;
  pluck.sound.layers = {l};
  Song song;
  song.name = "test";
  song.seconds = 2.0;
  song.instruments = {pluck};
  Part part;
  part.notes = {{0.5, 0.5, 220.0, 1.0f}, {1.8, 0.15, 330.0, 1.0f}};  // the second rings past the end
  song.parts = {part};
  const std::vector<float> loop = renderLoop(song);
  ASSERT_EQ(loop.size(), static_cast<std::size_t>(2.0 * kRate));
  EXPECT_NEAR(crossingsPerSecond(loop, static_cast<std::size_t>(0.6 * kRate), static_cast<std::size_t>(0.95 * kRate)),
              220.0, 6.0);
  // The tail of the last note sounds at the start; before the first, nothing else does.
  EXPECT_GT(peakOf({loop.begin(), loop.begin() + 2205}), 0.05f);
  EXPECT_LT(peakOf({loop.begin() + static_cast<long>(0.4 * kRate), loop.begin() + static_cast<long>(0.49 * kRate)}),
            1e-4f);
  // Played once, the piece keeps its tail instead.
  song.loops = false;
  EXPECT_GT(playedSeconds(song), 2.0);
  EXPECT_EQ(renderLoop(song).size(), static_cast<std::size_t>(std::llround(playedSeconds(song) * kRate)));
}

}  // namespace
}  // namespace content::synth
