// The sound mixer: voices carried on from frame to frame, restarts, live
// volume and mute, overlapping one-shots, loops and stopping, and the
// player's music and effects volumes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "render/AudioMixer.h"

namespace render {
namespace {

constexpr double kStep = 100.0 / AudioMixer::kSampleRate;  // one sync step of exactly 100 samples

struct AudioMixerTest : ::testing::Test {
  eng::Engine engine;
  eng::AudioSource& source = engine.create("Player").add<eng::AudioSource>();
  AudioMixer mixer;

  // Sample i of the clip is (i + 1) / 1000, so a read position shows in the output.
  static eng::ClipRef ramp(std::size_t samples) {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = "ramp";
    clip->length = static_cast<double>(samples) / AudioMixer::kSampleRate;
    for (std::size_t i = 0; i < samples; ++i) clip->samples.push_back(static_cast<float>(i + 1) / 1000.0f);
    return clip;
  }
  eng::AudioSystem::Voice voice(const eng::ClipRef& clip, double position, bool oneShot = false, bool loop = false) {
    return {clip, &source, position, 1.0f, loop, oneShot};
  }
  std::vector<float> mix(std::size_t n) {
    std::vector<float> out(n, 9.0f);
    mixer.mix(out.data(), n);
    return out;
  }
};

TEST_F(AudioMixerTest, AVoiceCarriesOnWhereItWasAndARestartStartsAgain) {
  const eng::ClipRef clip = ramp(1000);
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
  const eng::ClipRef clip = ramp(1000);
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
  const eng::ClipRef clip = ramp(150);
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
  const eng::ClipRef clip = ramp(80);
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

TEST_F(AudioMixerTest, MusicAndEffectsFollowTheirOwnVolume) {
  const eng::ClipRef effect = ramp(1000);
  auto music = std::make_shared<eng::AudioClip>(*ramp(1000));
  music->music = true;
  mixer.setVolumes(0.5f, 0.25f);
  mixer.sync({voice(music, 0.0)}, 0.0);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.0005f);
  mixer.sync({voice(effect, 0.0, true)}, kStep);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.00025f);
  mixer.setVolumes(0.0f, 0.0f);  // a minimised window
  mixer.sync({voice(effect, kStep, true)}, kStep);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.0f);
}

TEST_F(AudioMixerTest, LoudSumsAreClamped) {
  auto loud = std::make_shared<eng::AudioClip>();
  loud->length = 1.0;
  loud->samples.assign(AudioMixer::kSampleRate, 0.8f);
  mixer.sync({voice(loud, 0.0, true), voice(loud, 0.0, true)}, 0.0);
  EXPECT_FLOAT_EQ(mix(3)[2], 1.0f);
}

}  // namespace
}  // namespace render
