// The homing missile flown by its mover through the physics step: it keeps
// its nose on a moving target, shows its trail at launch, and only a strike
// on the object named "MissileEnd" arms its explosive.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "mission/ShootMissile.h"
#include "platform/core/Engine.h"
#include "platform/kits/AutoMover.h"
#include "platform/physics/Collider.h"
#include "platform/shooter/ExplosiveFuse.h"
#include "support/FixedStep.h"

namespace {

using testsupport::kDt;

struct ShootMissileTest : ::testing::Test {
  eng::Engine engine;
  eng::GameObject* missile = nullptr;
  eng::AutoMover* mover = nullptr;
  game::ShootMissile* steering = nullptr;
  eng::ExplosiveFuse* fuse = nullptr;
  eng::GameObject* trail = nullptr;
  eng::GameObject* target = nullptr;

  ShootMissileTest() {
    eng::Engine::Batch batch(engine);
    target = &engine.create("Target");
    target->transform().setPosition({0, 0, 30});
    missile = &engine.create("Missile");
    missile->add<eng::Rigidbody>();
    missile->add<eng::SphereCollider>().radius = 0.3f;
    mover = &missile->add<eng::AutoMover>();
    mover->velocity = {0, 0, 20};
    mover->setEnabled(false);
    fuse = &missile->add<eng::ExplosiveFuse>();
    fuse->fuseTime = 0.5f;
    fuse->setEnabled(false);
    trail = &engine.create("Trail", missile);
    trail->setActive(false);
    steering = &missile->addWith<game::ShootMissile>([&](game::ShootMissile& s) {
      s.target = target;
      s.trail = trail;
    });
    steering->setEnabled(false);
  }

  void launch() {
    mover->setEnabled(true);
    steering->setEnabled(true);
  }
  // A solid block named `name` across the flight path at depth z.
  eng::GameObject& block(const std::string& name, float z) {
    eng::GameObject& b = engine.create(name);
    b.transform().setPosition({0, 0, z});
    b.addWith<eng::BoxCollider>([](eng::BoxCollider& c) { c.size = {6, 6, 1}; });
    return b;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(kDt);
  }
  float aimError() const {
    const glm::vec3 to = glm::normalize(target->transform().position() - missile->transform().position());
    return glm::length(missile->transform().forward() - to);
  }
};

TEST_F(ShootMissileTest, InertUntilLaunchedThenShowsItsTrailAndTurnsToTheTarget) {
  target->transform().setPosition({30, 0, 0});
  frames(5);
  EXPECT_FALSE(trail->activeSelf());
  EXPECT_GT(aimError(), 1.0f);
  launch();
  frames(2);
  EXPECT_TRUE(trail->activeSelf());
  EXPECT_LT(aimError(), 1e-4f);
}

TEST_F(ShootMissileTest, FollowsATargetThatMoves) {
  launch();
  frames(3);
  target->transform().setPosition({-20, 5, 40});
  frames(1);
  EXPECT_LT(aimError(), 1e-4f);
}

TEST_F(ShootMissileTest, StrikingTheMissileEndArmsTheFuse) {
  target->transform().setPosition({0, 0, 200});
  eng::GameObject& end = block("MissileEnd", 10);
  steering->target = &end;
  launch();
  frames(45);  // 0.75 s at 20 units a second: well past the block
  EXPECT_TRUE(fuse->enabled());
}

TEST_F(ShootMissileTest, StrikingAnythingElseNeitherArmsNorStopsIt) {
  block("Wall", 10);
  launch();
  frames(45);
  EXPECT_FALSE(fuse->enabled());
  EXPECT_FALSE(fuse->exploded());
  target->transform().setPosition({25, 0, 40});
  frames(1);
  EXPECT_LT(aimError(), 1e-4f);  // still homing
  EXPECT_TRUE(mover->enabled());
  frames(60);
  EXPECT_FALSE(fuse->exploded());
}

}  // namespace
