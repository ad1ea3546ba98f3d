// Every enable restarts the tweens from their start; every disable hides the list again.
#include <gtest/gtest.h>

#include "mission/EnableTweening.h"
#include "platform/core/Engine.h"
#include "support/FixedStep.h"

namespace {

using testsupport::kDt;

// The engine is declared first because the object references below are initialised from it, in
// declaration order.
struct EnableTweeningTest : ::testing::Test {
  eng::Engine engine;
  eng::GameObject& sign = engine.create("Sign");
  eng::GameObject& flag = engine.create("Flag");
  eng::GameObject& smoke = engine.create("Smoke");
  eng::Tween* rise = nullptr;
  eng::Tween* grow = nullptr;
  game::EnableTweening* starter = nullptr;

  EnableTweeningTest() {
    eng::Engine::Batch batch(engine);
    // Both tweens begin switched off, so only the starter can set them going; the first test
    // checks this for rise by running 10 frames first.
    rise = &sign.addWith<eng::Tween>([](eng::Tween& t) {
      t.to = {0, 2, 0};
      t.setEnabled(false);
    });
    grow = &flag.addWith<eng::Tween>([](eng::Tween& t) {
      t.property = eng::TweenProperty::Scale;
      t.from = {1, 1, 1};
      t.to = {3, 3, 3};
    });
    starter = &engine.create("Moment").addWith<game::EnableTweening>([&](game::EnableTweening& e) {
      e._TweenToEnable = {rise, grow};
      // flag is both tweened and on the hide list, so a disable also takes away the object that
      // grow works on.
      e.ObjectsToDisable = {&smoke, &flag};
      e.setEnabled(false);
    });
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(kDt);
  }
};

}  // namespace

TEST_F(EnableTweeningTest, EachEnableRestartsTheTweensAndEachDisableHidesTheList) {
  run(10);
  EXPECT_FALSE(rise->isPlaying());
  starter->setEnabled(true);
  EXPECT_TRUE(rise->enabled());
  EXPECT_TRUE(rise->isPlaying());
  EXPECT_TRUE(grow->isPlaying());
  run(30);
  EXPECT_NEAR(sign.transform().localPosition->y, 1.0f, 1e-4f);

  starter->setEnabled(false);
  EXPECT_FALSE(smoke.activeSelf());
  EXPECT_FALSE(flag.activeSelf());

  // Both objects are shown again by hand. Left hidden, they would satisfy the last two checks
  // without the second disable doing anything.
  smoke.setActive(true);
  flag.setActive(true);
  starter->setEnabled(true);
  // No frame runs between the enable and this check, so the restart has to write the start value
  // itself: y drops from 1 to 0 at once.
  EXPECT_EQ(sign.transform().localPosition->y, 0.0f);  // restarted from its start
  EXPECT_EQ(flag.transform().localScale.get(), glm::vec3(1.0f));
  run(60);
  EXPECT_FLOAT_EQ(sign.transform().localPosition->y, 2.0f);
  starter->setEnabled(false);
  EXPECT_FALSE(smoke.activeSelf());
  EXPECT_FALSE(flag.activeSelf());
}

TEST_F(EnableTweeningTest, HidingAndShowingItsObjectCountsAsDisableAndEnable) {
  starter->setEnabled(true);
  run(30);
  starter->object().setActive(false);
  EXPECT_FALSE(smoke.activeSelf());
  starter->object().setActive(true);
  EXPECT_EQ(sign.transform().localPosition->y, 0.0f);
  EXPECT_TRUE(rise->isPlaying());
}
