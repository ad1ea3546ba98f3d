// The touch-look camera's look step: sensitivity, pitch limits with pending
// recoil, recoil folded in at the limits, the 0.1 s snap after the player was
// moved, smoothing at 60 frames a second, pause, third person, and ClampAngle;
// and the mouse, which turns the view at once by its own settings.
#include <gtest/gtest.h>

#include <cmath>

#include "mission/SmoothMouseLook.h"
#include "platform/core/Engine.h"
#include "platform/input/VirtualInput.h"
#include "platform/services/DesktopSettings.h"
#include "platform/services/Services.h"
#include "platform/shooter/CameraRig.h"
#include "platform/store/SaveStore.h"

namespace {

using game::SmoothMouseLook;

// One call of the static ClampAngle: the angle, both limits and the expected result, in degrees.
struct ClampCase {
  float angle, min, max, expected;
};

class ClampAngle : public ::testing::TestWithParam<ClampCase> {};

// Whole turns must go before the limits apply: limiting first would turn 365 into 360 instead of
// 5. With the pitch limits, 445 loses one turn and lands exactly on 85, while 100 has no whole
// turn to lose and is cut to 85.
TEST_P(ClampAngle, RemovesWholeTurnsKeepingTheSignThenLimits) {
  const ClampCase& c = GetParam();
  EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ClampAngle,
                         ::testing::Values(ClampCase{365, -360, 360, 5}, ClampCase{-365, -360, 360, -5},
                                           ClampCase{370, -360, 360, 10}, ClampCase{-370, -360, 360, -10},
                                           ClampCase{720.5f, -360, 360, 0.5f}, ClampCase{100, -85, 85, 85},
                                           ClampCase{-100, -85, 85, -85}, ClampCase{445, -85, 85, 85},
                                           ClampCase{40, -85, 85, 40}));

// Sets up a camera below a player who is already turned 90 degrees, so a test can tell the look
// angles, which start at 0, from the heading inherited from the parent. Input goes in through
// frame(), and results are read from the look component's fields or from the view's real
// direction.
class Look : public ::testing::Test {
 protected:
  eng::SaveStore store{":memory:"};
  eng::DeviceServices device;
  eng::Engine engine;
  eng::GameObject* player = nullptr;
  eng::GameObject* view = nullptr;
  SmoothMouseLook* look = nullptr;

  // A negative argument leaves the sensitivity key unset, so the component's own value applies. A
  // sensitivity of 1 makes input units equal degrees, which keeps the expected numbers in the
  // tests simple.
  void build(float storedSensitivity = -1) {
    if (storedSensitivity >= 0) store.setFloat("sensitivity", storedSensitivity);
    engine.provide(store);
    engine.provide(device);
    eng::Engine::Batch batch(engine);
    player = &engine.create("Player");
    player->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    player->add<eng::InputState>();
    player->add<eng::ShooterPlayer>();
    view = &engine.create("MainCamera", player);
    view->add<eng::Camera>();
    view->add<eng::CameraRig>().playerObj = eng::Ref<eng::GameObject>(player);
    look = &view->add<SmoothMouseLook>();
  }
  // The input is queued before the step, so that this same frame uses it.
  void frame(glm::vec2 lookInput = {0, 0}) {
    eng::VirtualInput::of(engine).addLook(lookInput);
    engine.step(1.0 / 60);
  }
  // Runs long enough for the smoothed frame time to settle at 1/60 s.
  void settle() {
    // 400 frames are about 6.7 s, which also takes the test well past the 0.1 s snap period.
    for (int i = 0; i < 400; ++i) frame();
  }
  // Measured from +z towards +x in world space, so it includes the player's 90 degrees; tests
  // subtract or add that amount.
  float yawOfView() const {
    const glm::vec3 f = view->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  // Positive when looking up; relies on the forward vector having length one.
  float pitchOfView() const { return glm::degrees(std::asin(view->transform().forward().y)); }
};

TEST_F(Look, TheStoredSensitivityReplacesTheConstructionValue) {
  build();
  frame();
  EXPECT_FLOAT_EQ(look->sensitivityAmt, 0.11f);
  EXPECT_FLOAT_EQ(look->sensitivity, 0.11f);
  EXPECT_TRUE(device.pointerLocked());
  // The slider changes the working amount and the stored value, but leaves the base field at what
  // was loaded.
  look->OnSliderValueChanged(0.7f);
  EXPECT_FLOAT_EQ(look->sensitivityAmt, 0.7f);
  EXPECT_FLOAT_EQ(look->sensitivity, 0.11f);
  EXPECT_FLOAT_EQ(store.getFloat("sensitivity", 0), 0.7f);
}

TEST_F(Look, StartsFromTheParentsHeadingAndSnapsRightAfterThePlayerWasMoved) {
  build(1.0f);
  frame();
  // The next frame comes 1/60 s later, well inside the 0.1 s period, so the view must reach the
  // full 30 and 20 degrees at once.
  look->playerMovedTime = static_cast<float>(engine.time().time);
  frame({30, 20});  // within 0.1 s of the move: the view is set, not eased
  EXPECT_FLOAT_EQ(look->rotationX, 30.0f);
  EXPECT_FLOAT_EQ(look->rotationY, 20.0f);
  EXPECT_NEAR(yawOfView(), 90.0f + 30.0f, 1e-3f);
  EXPECT_NEAR(pitchOfView(), 20.0f, 1e-3f);
  EXPECT_NEAR(view->transform().eulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(Look, EasesTowardsTheTargetByASmoothSpeedShareAtSixtyFramesASecond) {
  build(1.0f);
  // The expected share of 0.35 holds at a smoothed frame time of 1/60 s, so that value has to
  // settle first.
  settle();
  ASSERT_NEAR(engine.time().smoothDeltaTime, 1.0 / 60, 1e-6);
  frame({40, 0});
  // From yaw 0 towards 40 by 0.35 of the way.
  EXPECT_NEAR(yawOfView() - 90.0f, 40.0f * 0.35f, 0.05f);
  // Without new input the target stays at 40. If each frame leaves 0.65 of the gap, hardly
  // anything remains after 60 more.
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NEAR(yawOfView() - 90.0f, 40.0f, 0.01f);
}

// One frame's starting pitch, input and pending recoil, with the three fields expected afterwards.
// In every case inputY equals the resulting pitch plus the recoil still pending.
struct PitchCase {
  const char* name;
  float startPitch;
  float lookY;  // this frame's input (sensitivity 1)
  float recoilY;
  float pitch;      // rotationY afterwards
  float recoilAfter;
  float inputY;
};

class PitchLimits : public Look, public ::testing::WithParamInterface<PitchCase> {};

// A first frame runs before the fields are overwritten, so that start-up work cannot replace the
// case's values.
TEST_P(PitchLimits, HoldThePitchAndFoldRecoilInAtTheTop) {
  const PitchCase& c = GetParam();
  build(1.0f);
  frame();
  look->rotationY = c.startPitch;
  look->recoilY = c.recoilY;
  frame({0, c.lookY});
  EXPECT_FLOAT_EQ(look->rotationY, c.pitch);
  EXPECT_FLOAT_EQ(look->recoilY, c.recoilAfter);
  EXPECT_FLOAT_EQ(look->inputY, c.inputY);
}

// Pending recoil shifts both limits down: with 2 degrees pending the range is -87 to 83, so 84 +
// 0.5 stops at 83. Reaching that lowered top does not fold the recoil in; an input of 90, beyond
// the limit by itself, does, and the pitch then stops at 85 with nothing pending.
INSTANTIATE_TEST_SUITE_P(
    Table, PitchLimits,
    ::testing::Values(PitchCase{"up_beyond_the_limit", 80, 30, 0, 85, 0, 85},
                      PitchCase{"down_beyond_the_limit", -80, -30, 0, -85, 0, -85},
                      PitchCase{"pending_recoil_lowers_the_top", 84, 0.5f, 2, 83, 2, 85},
                      PitchCase{"pending_recoil_lowers_the_bottom", -84, -3, 2, -87, 2, -85},
                      PitchCase{"recoil_stays_pending_below_the_top", 10, 1, 2, 11, 2, 13},
                      PitchCase{"input_past_the_top_folds_recoil_in", 0, 90, 2, 85, 0, 85}),
    [](const auto& info) { return std::string(info.param.name); });

// Recoil must count once: it stays out of rotationX while pending, and is cleared when it is
// added.
TEST_F(Look, HorizontalRecoilFoldsInOnlyWhenTheInputReachesTheYawLimit) {
  build(1.0f);
  frame();
  look->recoilX = 1;
  frame({10, 0});
  EXPECT_FLOAT_EQ(look->rotationX, 10);
  EXPECT_FLOAT_EQ(look->recoilX, 1);
  frame({400, 0});  // 360 - 400 < 1: folded in, then whole turns removed: 10 + 400 + 1 = 411 -> 51
  EXPECT_FLOAT_EQ(look->recoilX, 0);
  EXPECT_FLOAT_EQ(look->rotationX, 51);
}

TEST_F(Look, YawWrapsByWholeTurnsAndReportsTheShortWayRound) {
  build(1.0f);
  frame();
  look->rotationX = 359;
  look->playerMovedTime = static_cast<float>(engine.time().time);
  frame({6, 0});
  EXPECT_FLOAT_EQ(look->rotationX, 5);  // 365 -> 5: the same heading
  // The turn made this frame, not the difference of the stored angles, which would be 5 - 359 =
  // -354.
  EXPECT_FLOAT_EQ(look->horizontalDelta, 6);
  EXPECT_NEAR(yawOfView(), 90.0f + 5.0f, 1e-3f);
  look->rotationX = -359;
  frame({-6, 0});
  EXPECT_FLOAT_EQ(look->rotationX, -5);
  EXPECT_FLOAT_EQ(look->horizontalDelta, -6);
}

// Input given during a pause is dropped, not saved up: both angles stay 0 and the rotation is
// compared exactly.
TEST_F(Look, PausedTheViewStaysAndThePointerIsFree) {
  build(1.0f);
  settle();
  const glm::quat before = view->transform().rotation();
  engine.time().timeScale = 0;
  frame({50, 50});
  EXPECT_FLOAT_EQ(look->rotationX, 0);
  EXPECT_FLOAT_EQ(look->rotationY, 0);
  EXPECT_EQ(view->transform().rotation(), before);
  EXPECT_FALSE(device.pointerLocked());
}

// The angles and the horizontal delta still follow the input, but the component must not write its
// own object's rotation in this mode.
TEST_F(Look, ThirdPersonAccumulatesButLeavesTheObjectAlone) {
  build(1.0f);
  frame();
  look->thirdPerson = true;
  const glm::quat before = view->transform().rotation();
  frame({25, -10});
  EXPECT_FLOAT_EQ(look->rotationX, 25);
  EXPECT_FLOAT_EQ(look->rotationY, -10);
  EXPECT_FLOAT_EQ(look->horizontalDelta, 25);
  EXPECT_EQ(view->transform().rotation(), before);
}

// At sensitivity 0.5 an input of 10 gives 5 degrees, turned to -5 by the inversion. Dead-zone
// aiming then ignores the next input on both axes, so the pitch keeps its -5.
TEST_F(Look, InvertedAndDeadZoneAiming) {
  build(0.5f);
  frame();
  look->invertVerticalLook = true;
  frame({0, 10});
  EXPECT_FLOAT_EQ(look->rotationY, -5);
  look->dzAiming = true;
  frame({20, 20});
  EXPECT_FLOAT_EQ(look->rotationX, 0);
  EXPECT_FLOAT_EQ(look->rotationY, -5);
}

TEST_F(Look, TheMouseTurnsTheViewAtOnceByItsOwnSensitivityUnlessSmoothingIsAsked) {
  eng::DesktopSettings desktop;
  // Differs from the touch sensitivity of 0.5, so mixing up the two would give 25 degrees instead
  // of 10.
  desktop.setMouseSensitivity(0.2f);
  engine.provide(desktop);
  build(0.5f);
  settle();
  // 50 counts right, 25 up: 10 and 5 degrees, all of it in this frame.
  eng::VirtualInput::of(engine).addMouseLook({50, 25});
  frame();
  EXPECT_FLOAT_EQ(look->rotationX, 10);
  EXPECT_FLOAT_EQ(look->rotationY, 5);
  EXPECT_NEAR(yawOfView(), 90.0f + 10.0f, 1e-3f);
  EXPECT_NEAR(pitchOfView(), 5.0f, 1e-3f);

  // Invert Y turns the mouse's vertical sense only, not the touch's.
  desktop.setInvertY(true);
  // Mouse and touch arrive in the same frame: the mouse's 25 counts give -5 once inverted, the
  // touch's 10 units give +5, and the pitch stays at 5.
  eng::VirtualInput::of(engine).addMouseLook({0, 25});
  frame({0, 10});
  EXPECT_FLOAT_EQ(look->rotationY, 5 - 5 + 5);

  // Smoothed, the view eases towards the mouse as towards a touch.
  desktop.setSmoothMouseLook(true);
  eng::VirtualInput::of(engine).addMouseLook({50, 0});
  frame();
  EXPECT_FLOAT_EQ(look->rotationX, 20);
  const float yaw = yawOfView() - 90.0f;
  // The target is 20 and the view starts at 10, so a share of 0.35 puts it near 13.5; an
  // unsmoothed turn would already show 20.
  EXPECT_GT(yaw, 10.5f);
  EXPECT_LT(yaw, 15.0f);
}

}  // namespace
