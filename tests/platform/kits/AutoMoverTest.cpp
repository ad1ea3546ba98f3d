// The mover drives and turns in its own frame, on scaled time, only while enabled.
#include <gtest/gtest.h>

#include "platform/kits/AutoMover.h"
#include "KitsTestSupport.h"

using namespace eng;
using kits_test::dist;

namespace {

// Steps a mover for a counted number of frames and compares the object's pose with speed
// multiplied by scaled time.
struct AutoMoverTest : kits_test::Clocked, ::testing::Test {
  GameObject& truck = engine.create("Truck");
  AutoMover& mover = truck.add<AutoMover>();
};

}  // namespace

// The yaw of 90 degrees turns local +Z to world +X, so 3 units a second for 60 frames ends at x =
// 3.
TEST_F(AutoMoverTest, DrivesAlongItsOwnForwardAxis) {
  truck.transform().setEulerAngles({0, 90, 0});  // facing world +X
  mover.velocity = {0, 0, 3};
  run(60);
  EXPECT_LT(dist(truck.transform().position(), {3, 0, 0}), 1e-3f);
}

TEST_F(AutoMoverTest, TurnsAboutItsOwnAxis) {
  mover.angularVelocity = {0, 90, 0};
  run(60);
  EXPECT_LT(dist(truck.transform().forward(), {1, 0, 0}), 1e-3f);
}

TEST_F(AutoMoverTest, HoldsWhileDisabledOrPaused) {
  mover.velocity = {0, 0, 1};
  mover.setEnabled(false);
  run(30);
  EXPECT_EQ(truck.transform().position(), glm::vec3(0.0f));
  mover.setEnabled(true);
  engine.time().timeScale = 0.0;
  run(30);
  EXPECT_EQ(truck.transform().position(), glm::vec3(0.0f));
  // At half speed 60 frames are 0.5 s of scaled time, so the truck covers 0.5 units.
  engine.time().timeScale = 0.5;
  run(60);
  EXPECT_LT(dist(truck.transform().position(), {0, 0, 0.5f}), 1e-3f);
}
