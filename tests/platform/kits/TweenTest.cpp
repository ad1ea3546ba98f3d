// Tweens stepped with the fixed clock: reaching the end value on time,
// restarting on Play, easing, loops and rotation through full turns.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/kits/Tween.h"
#include "KitsTestSupport.h"

using namespace eng;
using kits_test::dist;

namespace {

// A tween moves the door from height 0 to 4 in one second, which is 60 frames, so a linear run
// gains 1 unit every 15 frames. On completion the tween sends its message by name to the recorder
// on the same object, which notes the frame number. The tests change settings on the tween, call
// Play and then run frames.
struct TweenTest : kits_test::Clocked, ::testing::Test {
  GameObject& door = engine.create("Door");
  kits_test::Recorder& rec = door.add<kits_test::Recorder>();
  Tween& tween = door.addWith<Tween>([](Tween& t) {
    t.from = {0, 0, 0};
    t.to = {0, 4, 0};
    t.duration = 1.0;
    t.onCompleteMessage = "Done";
  });
  float y() const { return door.transform().localPosition->y; }
};

}  // namespace

TEST_F(TweenTest, DoesNothingUntilToldToPlay) {
  door.transform().localPosition = {1, 1, 1};
  run(90);
  EXPECT_EQ(door.transform().localPosition.get(), glm::vec3(1, 1, 1));
}

TEST_F(TweenTest, ReachesTheEndValueAfterItsDurationAndReportsOnce) {
  tween.Play();
  // No frame has run since Play, so Play itself must write the start value.
  EXPECT_EQ(y(), 0.0f);
  run(30);
  EXPECT_NEAR(y(), 2.0f, 1e-4f);
  EXPECT_TRUE(tween.isPlaying());
  run(30);
  EXPECT_FLOAT_EQ(y(), 4.0f);
  EXPECT_FALSE(tween.isPlaying());
  run(60);
  // The extra 60 frames would show a second report if completion were sent again.
  EXPECT_EQ(rec.calls, std::vector<std::string>{"Done@60"});
}

TEST_F(TweenTest, PlayRestartsFromTheStartValue) {
  tween.Play();
  run(45);
  tween.Play();
  EXPECT_EQ(y(), 0.0f);
  run(59);
  EXPECT_LT(y(), 4.0f);
  run(1);
  EXPECT_FLOAT_EQ(y(), 4.0f);
  // 45 frames of the dropped run plus 60 of the new one make 105. Had the first run gone on, it
  // would have reported at 60.
  EXPECT_EQ(rec.calls, std::vector<std::string>{"Done@105"});
}

TEST_F(TweenTest, DelayHoldsTheStartValueThenRunsTheFullDuration) {
  tween.delay = 0.5;
  tween.Play();
  run(30);
  EXPECT_EQ(y(), 0.0f);
  // The delay used up 30 frames, so these are the first half of the movement: y = 2, not 4.
  run(30);
  EXPECT_NEAR(y(), 2.0f, 1e-4f);
}

TEST_F(TweenTest, DisabledTweenHoldsItsValue) {
  tween.Play();
  run(15);
  tween.setEnabled(false);
  const float held = y();
  run(60);
  EXPECT_EQ(y(), held);
  tween.setEnabled(true);
  // 15 frames before the pause and 45 after it make the full 60; the disabled time does not count.
  run(45);
  EXPECT_FLOAT_EQ(y(), 4.0f);
}

TEST_F(TweenTest, PingPongComesBackAndRestartJumpsBack) {
  tween.loop = TweenLoop::PingPong;
  tween.onCompleteMessage.clear();
  tween.Play();
  // 1.5 s is one second up and half a second down, so y = 4 - 2 = 2.
  run(90);
  EXPECT_NEAR(y(), 2.0f, 1e-3f);  // half way back
  run(30);
  EXPECT_NEAR(y(), 0.0f, 1e-3f);
  EXPECT_TRUE(tween.isPlaying());
  tween.loop = TweenLoop::Restart;
  tween.Play();
  run(75);
  EXPECT_NEAR(y(), 1.0f, 1e-3f);  // a quarter into the second cycle
}

TEST_F(TweenTest, RotationInterpolatesEulerAnglesThroughAFullTurn) {
  tween.property = TweenProperty::Rotation;
  // As quaternions, 0 and 360 degrees are the same orientation, and blending those would leave the
  // door still. Blending the angles gives 180 degrees after 30 frames and 270 after 45.
  tween.to = {0, 360, 0};
  tween.Play();
  run(30);
  EXPECT_LT(dist(door.transform().forward(), {0, 0, -1}), 1e-3f);
  run(15);
  EXPECT_LT(dist(door.transform().forward(), {-1, 0, 0}), 1e-3f);
}

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndBendAsNamed) {
  const std::tuple<Ease, float> mid[] = {
      {Ease::Linear, 0.5f},  {Ease::InQuad, 0.25f},   {Ease::OutQuad, 0.75f},     {Ease::InOutQuad, 0.5f},
      {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f}, {Ease::InOutCubic, 0.5f}, {Ease::InOutSine, 0.5f},
  };
  for (auto [ease, half] : mid) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_FLOAT_EQ(applyEase(ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(applyEase(ease, 1.0f), 1.0f);
    EXPECT_NEAR(applyEase(ease, 0.5f), half, 1e-6f);
    EXPECT_FLOAT_EQ(applyEase(ease, 2.0f), 1.0f);  // clamped
    float last = 0.0f;
    // Steps of 0.05 check that no curve dips between its ends, which the three fixed points alone
    // would miss.
    for (int i = 1; i <= 20; ++i) {
      const float v = applyEase(ease, i / 20.0f);
      EXPECT_GE(v, last);
      last = v;
    }
  }
}
