// The player character: damage, healing, invulnerability, death and its
// event, walking along the view's heading, and the input state.
#include "ShooterFixture.h"

#include "platform/input/VirtualInput.h"

namespace shooter_test {
namespace {

using Player = ShooterWorld;

TEST_F(Player, HealingIsCappedAtTheMaximumAndInvulnerabilityStopsDamage) {
  shooter->applyDamage(60);
  EXPECT_FLOAT_EQ(shooter->hitPoints, 40);
  // Asks for exactly the missing 60 points, which reaches the maximum without needing the cap; the
  // next 30 would make 130 if nothing held it at 100.
  shooter->heal(100 - shooter->hitPoints, false);
  EXPECT_FLOAT_EQ(shooter->hitPoints, 100);
  shooter->heal(30, false);
  EXPECT_FLOAT_EQ(shooter->hitPoints, 100);
  shooter->invulnerable = true;
  shooter->applyDamage(500);
  EXPECT_FLOAT_EQ(shooter->hitPoints, 100);
  EXPECT_FALSE(shooter->dead());
}

TEST_F(Player, DiesOnceAtNoHitPointsAndTellsItsDeathEvent) {
  shooter->onDeath.add(*counter, "Died");
  // One point short of the full 100, so death must wait for the very last point.
  shooter->applyDamage(99);
  EXPECT_FALSE(shooter->dead());
  EXPECT_EQ(counter->deaths, 0);
  shooter->applyDamage(1);
  EXPECT_TRUE(shooter->dead());
  EXPECT_EQ(counter->deaths, 1);
  shooter->applyDamage(10);  // no second death
  EXPECT_EQ(counter->deaths, 1);
  shooter->heal(50, false);  // the dead stay dead
  // Exactly 0 also shows that the 10 points dealt after death did not push the count below zero.
  EXPECT_FLOAT_EQ(shooter->hitPoints, 0);
}

TEST_F(Player, WalksAlongTheViewsHeadingAndStaysOnTheGround) {
  view->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // facing +x
  eng::VirtualInput& in = eng::VirtualInput::of(engine);
  in.setAxis("Vertical", 1.0f);
  // Sixty steps of 1/60 s make one second, so the distance walked, 4.5, is also the speed in units
  // a second.
  frames(60);
  const glm::vec3 p = player->transform().position();
  EXPECT_NEAR(p.x, 4.5f, 0.01f);
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0.0f, 0.05f);
}

TEST_F(Player, CrouchAndProneToggleAndLowerTheView) {
  eng::VirtualInput& in = eng::VirtualInput::of(engine);
  // Pressed and released before a frame runs, so the tap has to last until the next frame reads
  // it.
  in.setButton("Crouch", true);
  in.setButton("Crouch", false);
  frames(60);
  EXPECT_TRUE(input->crouchHold);
  EXPECT_NEAR(view->transform().localPosition->y, shooter->crouchingEyeHeight, 0.01f);
  // Going prone from a crouch replaces the crouch; the second tap below leads to standing, not
  // back to crouching.
  in.setButton("Prone", true);
  in.setButton("Prone", false);
  frames(60);
  EXPECT_TRUE(input->proneHold);
  EXPECT_FALSE(input->crouchHold);
  EXPECT_NEAR(view->transform().localPosition->y, shooter->proneEyeHeight, 0.01f);
  in.setButton("Prone", true);
  in.setButton("Prone", false);
  frames(60);
  EXPECT_FALSE(input->proneHold);
  EXPECT_NEAR(view->transform().localPosition->y, shooter->standingEyeHeight, 0.01f);
}

TEST_F(Player, TheInputStateTakesLookAndFireFromThisFrameOnly) {
  eng::VirtualInput& in = eng::VirtualInput::of(engine);
  in.addLook({12, -3});
  in.setButton("Fire", true);
  frames(1);
  EXPECT_EQ(input->lookX, 12);
  EXPECT_EQ(input->lookY, -3);
  EXPECT_TRUE(input->firePress);
  // Fire drops because the button is let go, while the look returns to zero with no call at all:
  // movement added once counts for one frame.
  in.setButton("Fire", false);
  frames(1);
  EXPECT_EQ(input->lookX, 0);
  EXPECT_FALSE(input->firePress);
}

}  // namespace
}  // namespace shooter_test
