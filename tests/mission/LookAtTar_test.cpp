// The watcher turns to face its target every frame.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "mission/LookAtTar.h"
#include "platform/core/Engine.h"

TEST(LookAtTarTest, FollowsItsTargetEveryFrame) {
  eng::Engine engine;
  eng::GameObject& target = engine.create("Target");
  eng::GameObject& turret = engine.create("Turret");
  turret.transform().setPosition({1, 0, 1});
  turret.addWith<game::LookAtTar>([&](game::LookAtTar& l) { l.target = &target; });
  target.transform().setPosition({1, 0, 9});
  engine.step(1.0 / 60.0);
  EXPECT_LT(glm::length(turret.transform().forward() - glm::vec3(0, 0, 1)), 1e-4f);
  target.transform().setPosition({-5, 0, 1});
  engine.step(1.0 / 60.0);
  EXPECT_LT(glm::length(turret.transform().forward() - glm::vec3(-1, 0, 0)), 1e-4f);
  engine.destroy(&target);
  engine.step(1.0 / 60.0);
  engine.step(1.0 / 60.0);  // a target that is gone leaves the facing as it was
  EXPECT_LT(glm::length(turret.transform().forward() - glm::vec3(-1, 0, 0)), 1e-4f);
}
