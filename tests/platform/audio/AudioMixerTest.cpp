// The sound mixer: voices carried on from frame to frame, restarts, live
// volume and mute, overlapping one-shots, loops and stopping.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/audio/AudioMixer.h"

namespace eng {
namespace {

constexpr double kStep = 100.0 / AudioMixer::kSampleRate;  // one sync step of exactly 100 samples

struct AudioMixerTest : ::testing::Test {
  Engine engine;
  AudioSource& source = engine.create("Player").add<AudioSource>();
  AudioMixer mixer;

  // Sample i of the clip is (i + 1) / 1000, so a read position shows in the output.
  static ClipRef ramp(std::size_t samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "ramp";
    clip->length = static_cast<double>(samples) / AudioMixer::kSampleRate;
    for (std::size_t i = 0; i < samples; ++i) clip->samples.push_back(static_cast<float>(i + 1) / 1000.0f);
    return clip;
  }
  AudioSystem::Voice voice(const ClipRef& clip, double position, bool oneShot = false, bool loop = false) {
    return {clip, &source, position, 1.0f, loop, oneShot};
  }
  std::vector<float> mix(std::size_t n) {
    std::vector<float> out(n, 9.0f);
    mixer.mix(out.data(), n);
    return out;
  }
};

TEST_F(AudioMixerTest, AVoiceCarriesOnWhereItWasAndARestartStartsAgain) {
  const ClipRef clip = ramp(1000);
  mixer.sync({voice(clip, 0.0)}, 0.0);
  EXPECT_FLOAT_EQ(mix(100)[0], 0.001f);
  mixer.sync({voice(clip, kStep)}, kStep);  // the game moved it on by the frame's step
  std::vector<float> out = mix(100);
  EXPECT_FLOAT_EQ(out[0], 0.101f);
  EXPECT_FLOAT_EQ(out[99], 0.200f);
  mixer.sync({voice(clip, 0.0)}, kStep);  // play() again: back to the start
  EXPECT_FLOAT_EQ(mix(1)[0], 0.001f);
  EXPECT_EQ(mixer.voiceCount(), 1u);
}

TEST_F(AudioMixerTest, VolumeAndMuteOfThePlayerApplyAtTheNextSync) {
  const ClipRef clip = ramp(1000);
  source.volume = 0.5f;
  mixer.sync({voice(clip, 0.0)}, 0.0);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.0005f);
  source.mute = true;
  mixer.sync({voice(clip, kStep)}, kStep);
  EXPECT_EQ(mix(10), std::vector<float>(10, 0.0f));
  EXPECT_EQ(mixer.audibleCount(), 0u);
  source.mute = false;
  source.volume = 3.0f;  // beyond full volume counts as full
  mixer.sync({voice(clip, 2 * kStep)}, kStep);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.012f);  // muted, it kept its place: 11 samples played
}

TEST_F(AudioMixerTest, OneShotsOfOneClipOverlapAndEachEndsOnItsOwn) {
  const ClipRef clip = ramp(150);
  mixer.sync({voice(clip, 0.0, true)}, 0.0);
  mix(100);
  mixer.sync({voice(clip, kStep, true), voice(clip, 0.0, true)}, kStep);
  std::vector<float> out = mix(100);
  EXPECT_FLOAT_EQ(out[0], 0.101f + 0.001f);
  EXPECT_FLOAT_EQ(out[49], 0.150f + 0.050f);
  EXPECT_FLOAT_EQ(out[50], 0.051f);  // the first one ran out
  EXPECT_EQ(mixer.voiceCount(), 2u);
  // The game has dropped the first one: the other carries on, nothing restarts.
  mixer.sync({voice(clip, kStep, true)}, kStep);
  out = mix(60);
  EXPECT_FLOAT_EQ(out[0], 0.101f);
  EXPECT_FLOAT_EQ(out[55], 0.0f);
}

TEST_F(AudioMixerTest, LoopsWrapAndStoppedVoicesFallSilent) {
  const ClipRef clip = ramp(80);
  mixer.sync({voice(clip, 0.0, false, true)}, 0.0);
  std::vector<float> out = mix(100);
  EXPECT_FLOAT_EQ(out[79], 0.080f);
  EXPECT_FLOAT_EQ(out[80], 0.001f);
  // 100 samples into an 80-sample loop is 20 in: the game says the same.
  mixer.sync({voice(clip, 20.0 / AudioMixer::kSampleRate, false, true)}, kStep);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.021f);
  mixer.sync({}, kStep);
  EXPECT_EQ(mix(5), std::vector<float>(5, 0.0f));
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

// A clip of one level throughout, on a bus.
ClipRef flat(float level, double seconds, AudioBus bus, const char* name = "flat") {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->length = seconds;
  clip->bus = bus;
  clip->samples.assign(static_cast<std::size_t>(seconds * AudioMixer::kSampleRate), level);
  return clip;
}

TEST_F(AudioMixerTest, TheLimiterHoldsALoudSumUnderFullScaleAndLetsGoAfterIt) {
  const ClipRef loud = flat(0.8f, 0.1, AudioBus::Effects);
  const ClipRef quiet = flat(0.5f, 1.0, AudioBus::Effects);
  mixer.sync({voice(loud, 0.0, true), voice(loud, 0.0, true), voice(quiet, 0.0, true)}, 0.0);
  std::vector<float> out = mix(AudioMixer::kSampleRate);
  EXPECT_NEAR(out[10], AudioMixer::kCeiling, 1e-5f);  // 2.1 turned down to the ceiling
  EXPECT_NEAR(mixer.levels().peak, 2.1f, 1e-5f);
  EXPECT_LE(mixer.levels().outputPeak, AudioMixer::kCeiling);
  EXPECT_EQ(mixer.levels().limited, loud->samples.size());  // every sample of the loud part
  EXPECT_NEAR(mixer.levels().deepestCut, AudioMixer::kCeiling / 2.1f, 1e-5f);
  // A second after the loud part ended the quiet one is back at its own level.
  EXPECT_NEAR(out.back(), 0.5f, 0.01f);
}

TEST_F(AudioMixerTest, BusGainsScaleTheirVoicesAndSpeechFollowsTheEffects) {
  const ClipRef music = flat(0.2f, 1.0, AudioBus::Music);
  const ClipRef shot = flat(0.2f, 1.0, AudioBus::Effects);
  const ClipRef line = flat(0.2f, 1.0, AudioBus::Speech);
  mixer.setBusGain(AudioBus::Music, 0.5f);
  mixer.setBusGain(AudioBus::Effects, 0.25f);
  mixer.sync({voice(music, 0.0, true)}, 0.0);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.1f);
  mixer.sync({voice(shot, 0.0, true)}, 0.0);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.05f);
  mixer.sync({voice(line, 0.0, true)}, 0.0);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.05f);
  mixer.setBusGain(AudioBus::Effects, 3.0f);  // beyond 1 counts as 1
  EXPECT_FLOAT_EQ(mixer.busGain(AudioBus::Effects), 1.0f);
}

TEST_F(AudioMixerTest, MusicGoesDownWhileSpeechSoundsAndComesBackAfter) {
  const ClipRef music = flat(0.4f, 3.0, AudioBus::Music);
  const ClipRef line = flat(0.0f, 0.5, AudioBus::Speech);  // silent speech shows the music alone
  mixer.sync({voice(music, 0.0, false, true), voice(line, 0.0, true)}, 0.0);
  const std::size_t half = AudioMixer::kSampleRate / 2;
  std::vector<float> out = mix(half);
  EXPECT_NEAR(out.back(), 0.4f * AudioMixer::kSpeechDuck, 0.01f);
  mixer.sync({voice(music, 0.5, false, true)}, 0.5);  // the line is over
  out = mix(3 * AudioMixer::kSampleRate);
  EXPECT_LT(out[half / 10], 0.35f);  // on its way back ...
  EXPECT_NEAR(out.back(), 0.4f, 0.005f);  // ... and all the way
}

TEST_F(AudioMixerTest, OnlyTheNewestPieceOfMusicIsHeardUntilItEnds) {
  const ClipRef menu = flat(0.1f, 10.0, AudioBus::Music, "menu");
  const ClipRef level = flat(0.3f, 0.01, AudioBus::Music, "level");
  mixer.sync({voice(menu, 0.0, false, true)}, 0.0);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.1f);
  mixer.sync({voice(menu, 1.0 / AudioMixer::kSampleRate, false, true), voice(level, 0.0, true)},
             1.0 / AudioMixer::kSampleRate);
  std::vector<float> out = mix(400);
  EXPECT_FLOAT_EQ(out[0], 0.3f);
  // The menu's music kept its place underneath and is heard again.
  mixer.sync({voice(menu, 401.0 / AudioMixer::kSampleRate, false, true)}, 400.0 / AudioMixer::kSampleRate);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.1f);
}

TEST_F(AudioMixerTest, ARepeatingClipPlaysItsLoopOverAndOverForItsLength) {
  auto clip = std::make_shared<AudioClip>(*ramp(50));
  clip->length = 1.0;
  clip->repeats = true;
  mixer.sync({voice(clip, 0.0, true)}, 0.0);
  std::vector<float> out = mix(120);
  EXPECT_FLOAT_EQ(out[49], 0.050f);
  EXPECT_FLOAT_EQ(out[50], 0.001f);
  EXPECT_FLOAT_EQ(out[119], 0.020f);
  // A voice first heard late starts where the game says, inside the loop.
  mixer.sync({voice(clip, 0.5, true)}, 0.0);
  EXPECT_FLOAT_EQ(mix(1)[0], static_cast<float>((11025 % 50) + 1) / 1000.0f);
}

}  // namespace
}  // namespace eng
