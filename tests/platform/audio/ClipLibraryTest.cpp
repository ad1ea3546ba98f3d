// The clip library: names, lengths and buses without samples headless,
// samples made on first play, missing names kept for the content checks,
// songs repeated for one-shot players, composed clips, and spoken lines
// read from WAV files at the clip rate and processed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/Wav.h"

namespace eng {
namespace {

// A click of `seconds`: full scale at its start, silent after; take n is 1/(n+1) as loud.
void addClick(ClipLibrary& lib, double seconds = 0.1) {
  lib.addSound("Click", seconds, 2, [seconds](int take) {
    std::vector<float> s(static_cast<std::size_t>(seconds * kAudioSampleRate), 0.0f);
    for (std::size_t i = 0; i < 100; ++i) s[i] = 1.0f / static_cast<float>(take + 1);
    return s;
  });
}

void addTheme(ClipLibrary& lib) {
  lib.addSong("Theme", 1.0, [] { return std::vector<float>(kAudioSampleRate, 0.25f); });
}

TEST(ClipLibrary, HeadlessClipsHaveNamesLengthsAndBusesButNoSamples) {
  ClipLibrary lib(false);
  addClick(lib);
  addTheme(lib);
  const ClipRef c = lib.sound("Click");
  EXPECT_EQ(c->name, "Click");
  EXPECT_DOUBLE_EQ(c->length, 0.1);
  c->prepare();
  EXPECT_TRUE(c->samples.empty());
  EXPECT_EQ(lib.takes("Click").size(), 2u);
  EXPECT_EQ(lib.takes("Click")[1]->name, "Click#2");
  EXPECT_EQ(lib.sound("Click"), c);  // made once
  const ClipRef m = lib.music("Theme", 10.0);
  EXPECT_EQ(m->bus, AudioBus::Music);
  EXPECT_EQ(m->name, "Theme");
  EXPECT_DOUBLE_EQ(m->length, 10.0);
  EXPECT_TRUE(m->repeats);
  EXPECT_DOUBLE_EQ(lib.music("Theme")->length, 1.0);
  EXPECT_TRUE(lib.missing().empty());
  EXPECT_GT(lib.sound("Nope")->length, 0.0);  // silent, but a clip
  EXPECT_EQ(lib.missing(), std::vector<std::string>{"Nope"});
}

TEST(ClipLibrary, SamplesAreMadeOnFirstPlayAndComposedClipsPlaceTheirParts) {
  ClipLibrary lib(true);
  addClick(lib);
  addTheme(lib);
  const ClipRef loop = lib.music("Theme");
  const ClipRef longer = lib.music("Theme", 3.5);
  EXPECT_TRUE(loop->samples.empty());
  longer->prepare();
  loop->prepare();
  EXPECT_EQ(longer->samples, loop->samples);  // one loop's samples, repeated by the mixer
  EXPECT_EQ(loop->samples.size(), static_cast<std::size_t>(kAudioSampleRate));
  const ClipRef ticks = lib.composed("Ticks", {{"Click", 0.0, 1.0f}, {"Click#2", 0.5, 0.5f}});
  EXPECT_NEAR(ticks->length, 0.5 + lib.find("Click#2")->length, 1e-9);
  ticks->prepare();
  const std::vector<float>& s = ticks->samples;
  const std::size_t half = kAudioSampleRate / 2;
  EXPECT_FLOAT_EQ(s[0], 1.0f);
  EXPECT_FLOAT_EQ(s[half - 1], 0.0f);
  EXPECT_FLOAT_EQ(s[half], 0.25f);  // the second take, at half gain
  EXPECT_FLOAT_EQ(s[half + 100], 0.0f);
}

TEST(ClipLibrary, ASpokenLineIsReadFromItsFileThroughTheRadio) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("commando-line-" + std::to_string(::getpid()) + ".wav")).string();
  std::vector<float> voice(16000);
  for (std::size_t i = 0; i < voice.size(); ++i) voice[i] = 0.5f * static_cast<float>(std::sin(static_cast<double>(i) * 0.1));
  ASSERT_TRUE(writeWav(path, voice, 16000));  // another rate than the game's
  ClipLibrary lib(true);
  const ClipRef line = lib.speech("Line", path, [](std::vector<float>& s) {
    for (float& x : s) x *= 2.0f;
  });
  ASSERT_TRUE(line);
  EXPECT_EQ(line->bus, AudioBus::Speech);
  EXPECT_NEAR(line->length, 1.0, 1e-6);
  line->prepare();
  std::filesystem::remove(path);
  EXPECT_NEAR(static_cast<double>(line->samples.size()), kAudioSampleRate, 2.0);
  EXPECT_NEAR(*std::max_element(line->samples.begin(), line->samples.end()), 1.0f, 0.01f);  // processed
  EXPECT_EQ(lib.speech("Gone", path + ".missing"), nullptr);
}

}  // namespace
}  // namespace eng
