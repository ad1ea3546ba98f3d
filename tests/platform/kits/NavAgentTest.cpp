// The walker goes straight to its destination on the ground plane at its
// speed, keeps its height, faces its way and stops short by its stopping distance.
#include <gtest/gtest.h>

#include "platform/kits/NavAgent.h"
#include "KitsTestSupport.h"

using namespace eng;
using kits_test::dist;

namespace {

// Each test gives a walker a destination at speed 2, runs whole frames and compares its place with
// distance = speed × time. At 60 frames a second that is 1/30 unit a frame, so frame counts stand
// for exact distances. The engine sits in a base class, so it exists before the members that
// create objects in it.
struct NavAgentTest : kits_test::Clocked, ::testing::Test {
  GameObject& walker = engine.create("Agent");
  NavAgent& agent = walker.addWith<NavAgent>([](NavAgent& a) { a.speed = 2.0f; });
};

}  // namespace

TEST_F(NavAgentTest, WalksStraightOnTheGroundAndArrivesOnTime) {
  walker.transform().localPosition = {0, 1, 0};
  ASSERT_TRUE(agent.setDestination({6, 5, 8}));  // 10 units away on the ground
  EXPECT_FLOAT_EQ(agent.remainingDistance(), 10.0f);
  run(150);
  EXPECT_NEAR(agent.remainingDistance(), 5.0f, 1e-3f);
  EXPECT_FLOAT_EQ(walker.transform().position().y, 1.0f);
  EXPECT_LT(dist(walker.transform().forward(), {0.6f, 0, 0.8f}), 1e-4f);
  // After 299 frames 1/30 unit is still left; frame 300 covers it, which pins arrival to a single
  // frame.
  run(149);
  EXPECT_FALSE(agent.arrived());
  run(1);
  EXPECT_TRUE(agent.arrived());
  run(60);
  EXPECT_LT(dist(walker.transform().position(), {6, 1, 8}), 1e-3f);  // no overshoot
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
}

TEST_F(NavAgentTest, StopsWithinItsStoppingDistance) {
  agent.stoppingDistance = 1.5f;
  agent.setDestination({0, 0, 10});
  // Enough time for 20 units, twice the way, so the agent has settled by the check.
  run(600);
  EXPECT_NEAR(agent.remainingDistance(), 1.5f, 1e-3f);
  EXPECT_TRUE(agent.arrived());
}

TEST_F(NavAgentTest, HoldsWhenStoppedPausedOrWithoutAPath) {
  run(30);
  EXPECT_EQ(walker.transform().position(), glm::vec3(0.0f));
  EXPECT_FALSE(agent.setDestination({NAN, 0, 0}));
  agent.setDestination({0, 0, 10});
  agent.isStopped = true;
  run(30);
  EXPECT_EQ(walker.transform().position(), glm::vec3(0.0f));
  agent.isStopped = false;
  engine.time().timeScale = 0.0;
  run(30);
  EXPECT_EQ(walker.transform().position(), glm::vec3(0.0f));
  engine.time().timeScale = 1.0;
  run(30);
  // Just the last 30 frames count: 0.5 s × 2 = 1 unit. Time spent stopped or paused is not caught
  // up.
  EXPECT_NEAR(walker.transform().position().z, 1.0f, 1e-4f);
  agent.resetPath();
  run(30);
  EXPECT_NEAR(walker.transform().position().z, 1.0f, 1e-4f);
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
}
