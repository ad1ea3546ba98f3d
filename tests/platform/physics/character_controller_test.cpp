// The character controller stands on the ground, slides along walls instead
// of stopping dead, cannot be pushed through a thin wall by one long move, and
// ignores triggers and the layers left out of its mask.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using eng::GameObject;

class Walking : public ::testing::Test {
 protected:
  eng::Engine engine;
  GameObject* player = nullptr;
  eng::CharacterController* cc = nullptr;

  void SetUp() override {
    box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    GameObject& p = engine.create("Player");
    p.transform().localPosition = {0, 0.0f, 0};
    cc = &p.add<eng::CharacterController>();
    player = &p;
  }
  GameObject& box(const char* name, glm::vec3 at, glm::vec3 size) {
    GameObject& o = engine.create(name);
    o.transform().localPosition = at;
    o.addWith<eng::BoxCollider>([&](eng::BoxCollider& b) { b.size = size; });
    return o;
  }
  glm::vec3 pos() const { return player->transform().position(); }
};

TEST_F(Walking, GravityStopsOnTheGround) {
  player->transform().localPosition = {0, 2, 0};
  int flags = 0;
  for (int i = 0; i < 60; ++i) flags = cc->move({0, -0.2f, 0});
  EXPECT_NEAR(pos().y, 0.0f, 0.01f);
  EXPECT_TRUE(flags & eng::CollidedBelow);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Walking, SlidesAlongAWallItRunsIntoAtAnAngle) {
  box("Wall", {0, 1, 3}, {20, 4, 0.5f});  // front face at z = 2.75
  for (int i = 0; i < 100; ++i) cc->move({0.05f, -0.01f, 0.05f});
  // Stopped at the wall by the capsule's radius, but still moving along it.
  EXPECT_NEAR(pos().z, 2.75f - 0.4f, 0.02f);
  EXPECT_NEAR(pos().x, 5.0f, 0.05f);
  EXPECT_NEAR(pos().y, 0.0f, 0.02f);
}

TEST_F(Walking, OneLongMoveDoesNotTunnelThroughAThinWall) {
  box("Wall", {0, 1, 3}, {20, 4, 0.1f});
  const int flags = cc->move({0, 0, 10});
  EXPECT_LT(pos().z, 3.0f);
  EXPECT_TRUE(flags & eng::CollidedSides);
}

TEST_F(Walking, TriggersAndMaskedLayersDoNotBlock) {
  GameObject& zone = box("Zone", {0, 1, 2}, {20, 4, 0.5f});
  zone.get<eng::BoxCollider>()->isTrigger = true;
  GameObject& ghost = box("Ghost", {0, 1, 4}, {20, 4, 0.5f});
  ghost.setLayer(eng::layers::Enemy);
  cc->collisionMask = ~eng::layerBit(eng::layers::Enemy);
  for (int i = 0; i < 60; ++i) cc->move({0, -0.01f, 0.1f});
  EXPECT_NEAR(pos().z, 6.0f, 0.01f);
}

TEST_F(Walking, AChildObjectMovesWithItsWorldPlace) {
  GameObject& rig = engine.create("Rig");
  rig.transform().localPosition = {10, 0, 0};
  player->setParent(&rig, false);
  player->transform().localPosition = {0, 1, 0};
  for (int i = 0; i < 30; ++i) cc->move({0, -0.1f, 0});
  EXPECT_NEAR(pos().x, 10.0f, 1e-4f);
  EXPECT_NEAR(pos().y, 0.0f, 0.01f);
  // The capsule in the world follows the move at once, for rays made later in the frame.
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::PhysicsWorld::of(engine).raycast({{10, 5, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.object(), player);
}

}  // namespace
