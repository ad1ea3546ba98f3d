// What a player hears, mixed headless as the window's sound device would
// play it: a whole campaign played by the bot and a briefing heard to its
// end never need the limiter (nothing would clip without it), and every
// briefing line has its spoken file in every language the game offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "content/GameContent.h"
#include "platform/audio/Wav.h"
#include "runner/Autoplay.h"
#include "runner/Game.h"

namespace {

// The process id keeps test programs running at the same time from writing to one another's
// recordings.
std::string tempFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("commando-sound-" + std::to_string(::getpid()) + "-" + name))
      .string();
}

// Options for a headless game that writes its mix to `wav`. The seed is fixed so that each run
// starts from the same one.
runner::Options recording(const std::string& wav) {
  runner::Options o;
  o.headless = true;
  o.savePath = ":memory:";
  o.seed = 1;
  o.contentDir = COMMANDO_CONTENT_DIR;
  o.audioOut = wav;
  return o;
}

// True only if the first word of the status file is `made`. A missing or empty file fails the read
// and gives false, so the tests skip their speech checks instead of failing.
bool speechWasMade() {
  std::ifstream status(runner::speechDirectory() + "/status");
  std::string word;
  return (status >> word) && word == "made";
}

// The root of the mean square of the samples from `from` up to but not including `to`: 0.5 and
// -0.5 give 0.5. An end past the data is cut to its size, and an empty range gives 0 instead of
// dividing by zero. The sum is kept in double so that small squares still count in a long
// recording.
float rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  to = std::min(to, s.size());
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? static_cast<float>(std::sqrt(sum / double(to - from))) : 0.0f;
}

TEST(SoundMix, AWholeCampaignPlayedByTheBotNeverClips) {
  const std::string wav = tempFile("campaign.wav");
  std::ostringstream log;
  {
    // The game lives only in this inner block, so it is destroyed before the recording is read
    // back. Its levels have to be checked inside.
    runner::Game game(recording(wav), &log);
    game.boot();
    runner::Autoplay::Settings settings;
    settings.missionsToWin = 16;
    runner::Autoplay bot(game, log, settings);
    ASSERT_EQ(bot.run(), 0) << log.str();
    const eng::AudioMixer::Levels& l = game.recorder()->levels();
    // 300 seconds' worth of frames, so a bot that stopped early could not pass on a short, quiet
    // mix.
    EXPECT_GT(l.frames, std::size_t(300) * eng::AudioMixer::kSampleRate);  // minutes of play were mixed
    EXPECT_GT(l.peak, 0.3f);                                                // and they were heard
    EXPECT_LT(l.peak, 1.0f) << "the sum went past full scale";
    std::printf("PEAK %f\n", l.peak);
    EXPECT_EQ(l.limited, 0u);
  }
  // The file holds the same mix.
  std::optional<eng::WavData> mix = eng::readWav(wav);
  std::filesystem::remove(wav);
  ASSERT_TRUE(mix);
  EXPECT_EQ(mix->sampleRate, eng::AudioMixer::kSampleRate);
  // Measured again from the samples in the file, independently of the levels the recorder kept.
  EXPECT_LT(content::synth::peakOf(mix->samples), 1.0f);
  EXPECT_NE(log.str().find("Audio: "), std::string::npos);
}

TEST(SoundMix, ABriefingHeardToItsEndIsSpokenOverTheMusicWithoutClipping) {
  const std::string wav = tempFile("briefing.wav");
  std::ostringstream log;
  std::vector<std::string> started;
  {
    runner::Game game(recording(wav), &log);
    game.boot();
    for (int i = 0; i < 3; ++i) game.step();
    // The level is stored before the scene is loaded, so that Gameplay starts with mission 1 and
    // its briefing.
    game.store().setInt("LevelNumber", 1);
    game.engine().loadScene("Gameplay");
    for (int i = 0; i < 60 * 22; ++i) game.step();  // intro, both lines and their holds
    // Moved into a list outside the block, because the names are checked after the game is gone.
    started = game.audio().takeStarted();
    const eng::AudioMixer::Levels& l = game.recorder()->levels();
    EXPECT_LT(l.peak, 1.0f);
    EXPECT_EQ(l.limited, 0u);
  }
  std::optional<eng::WavData> mix = eng::readWav(wav);
  std::filesystem::remove(wav);
  ASSERT_TRUE(mix);
  auto played = [&](const std::string& name) { return std::count(started.begin(), started.end(), name) > 0; };
  EXPECT_TRUE(played("Snowfield"));
  EXPECT_TRUE(played("Vehicle.Rotor"));
  // The skip comes after the checks on music and rotor, so those hold even on a machine without
  // speech files.
  if (!speechWasMade()) GTEST_SKIP() << "no speech files: espeak-ng was missing when the game was built";
  EXPECT_TRUE(played("Briefing.1.1.en"));
  EXPECT_TRUE(played("Briefing.1.2.en"));
  EXPECT_GT(rms(mix->samples, 0, mix->samples.size()), 0.01f);
}

TEST(Speech, EveryBriefingLineIsSpokenInEveryLanguageByItsSpeaker) {
  const content::GameContent content = content::load(COMMANDO_CONTENT_DIR);
  const std::vector<std::string> languages = content.texts.languages();
  ASSERT_GE(languages.size(), 2u);
  // Whether or not the tool is there, every line has a voice in every language.
  std::size_t lines = 0;
  for (int m = 1; m <= 16; ++m) {
    const content::Briefing& b = *content.briefings.mission(m);
    // `lines` goes up along with `i` but is not reset for each mission, so it ends as the total of
    // all sixteen briefings. Below, allSpoken must return that total times the number of
    // languages.
    for (std::size_t i = 0; i < b.lines.size(); ++i, ++lines)
      for (const std::string& language : languages)
        EXPECT_TRUE(content.briefings.spoken(m, i, language)) << "mission " << m << " line " << i + 1 << " " << language;
  }
  const std::vector<content::SpokenLine> all = content.briefings.allSpoken(languages);
  EXPECT_EQ(all.size(), lines * languages.size());
  std::vector<std::string> voices;
  for (const content::SpokenLine& s : all) voices.push_back(s.voice);
  std::sort(voices.begin(), voices.end());
  // `unique` drops only neighbouring duplicates, hence the sort before it. The distance to the end
  // it returns is the number of different voices.
  EXPECT_GE(std::unique(voices.begin(), voices.end()) - voices.begin(), 6) << "three speakers in two languages";

  if (!speechWasMade()) GTEST_SKIP() << "no speech files: espeak-ng was missing when the game was built";
  for (const content::SpokenLine& s : all) {
    const std::string path = runner::speechDirectory() + "/" + s.file;
    std::optional<eng::WavData> wav = eng::readWav(path);
    ASSERT_TRUE(wav) << path << " for mission " << s.mission << " line " << s.line + 1 << " in " << s.language;
    // The length in seconds is held between two rates: a text of 60 bytes must last more than 1.5
    // seconds and less than 12.
    const double seconds = static_cast<double>(wav->samples.size()) / wav->sampleRate;
    // Spoken, not clipped to nothing: about a second for every 15 letters.
    EXPECT_GT(seconds, static_cast<double>(s.text.size()) / 40.0) << path << ": " << s.text;
    EXPECT_LT(seconds, static_cast<double>(s.text.size()) / 5.0) << path << ": " << s.text;
    EXPECT_GT(rms(wav->samples, 0, wav->samples.size()), 0.02f) << path;
  }
}

}  // namespace
