// The clip library: names, lengths and buses without samples headless,
// samples made on first play, missing names kept for the content checks,
// songs repeated for one-shot players, composed clips, and spoken lines
// read from WAV files through the radio.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/Wav.h"

namespace eng {
namespace {

synth::SoundDesign click() {
  synth::SoundDesign d;
  synth::Layer l;
  l.frequency = {1000, 1000, 0};
  l.decay = 0.1f;
  d.layers = {l};
  d.variants = 2;
  d.vary = 0.1f;
  return d;
}

synth::Song song() {
  synth::Song s;
  s.name = "Theme";
  s.seconds = 1.0;
  synth::Instrument i;
  i.name = "beep";
  i.sound = click();
  i.sound.layers[0].frequency = {1, 1, 0};
  s.instruments = {i};
  synth::Part p;
  p.notes = {{0.0, 0.2, 440.0, 1.0f}};
  s.parts = {p};
  return s;
}

TEST(ClipLibrary, HeadlessClipsHaveNamesLengthsAndBusesButNoSamples) {
  ClipLibrary lib(false);
  lib.addSound("Click", click());
  lib.addSong(song());
  const ClipRef c = lib.sound("Click");
  EXPECT_EQ(c->name, "Click");
  EXPECT_NEAR(c->length, synth::designSeconds(click()), 1e-9);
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
  lib.addSound("Click", click());
  lib.addSong(song());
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
  EXPECT_GT(synth::peakOf({s.begin(), s.begin() + 100}), 0.3f);
  EXPECT_LT(synth::peakOf({s.begin() + static_cast<long>(half) - 50, s.begin() + static_cast<long>(half)}), 1e-3f);
  EXPECT_GT(synth::peakOf({s.begin() + static_cast<long>(half), s.end()}), 0.1f);
}

TEST(ClipLibrary, ASpokenLineIsReadFromItsFileThroughTheRadio) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("commando-line-" + std::to_string(::getpid()) + ".wav")).string();
  std::vector<float> voice(16000);
  for (std::size_t i = 0; i < voice.size(); ++i) voice[i] = 0.5f * static_cast<float>(std::sin(static_cast<double>(i) * 0.1));
  ASSERT_TRUE(writeWav(path, voice, 16000));  // another rate than the game's
  ClipLibrary lib(true);
  RadioVoice radio;
  radio.peakDb = -6.0f;
  const ClipRef line = lib.speech("Line", path, radio);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->bus, AudioBus::Speech);
  EXPECT_NEAR(line->length, 1.0, 1e-6);
  line->prepare();
  std::filesystem::remove(path);
  EXPECT_NEAR(static_cast<double>(line->samples.size()), kAudioSampleRate, 2.0);
  EXPECT_NEAR(synth::peakOf(line->samples), 0.5f, 0.01f);
  EXPECT_EQ(lib.speech("Gone", path + ".missing", radio), nullptr);
}

}  // namespace
}  // namespace eng
