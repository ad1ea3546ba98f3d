// The skeleton and the figure it poses: the hands stay on the weapon's grips
// in every pose, the body kneels, sits and lies lower than it stands, the
// feet take turns on the ground as it walks, its steps come as fast as its
// object moves, and once dead it falls, goes slack and lies still on the
// ground, following its fighting and health.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/Figure.h"
#include "platform/shooter/Skeleton.h"

namespace eng {
namespace {

glm::vec3 jointOf(const BoneMatrices& bones, Bone b) { return glm::vec3(bones[static_cast<std::size_t>(boneIndex(b))][3]); }
glm::vec3 pointOn(const BoneMatrices& bones, Bone b, glm::vec3 local) {
  return glm::vec3(bones[static_cast<std::size_t>(boneIndex(b))] * glm::vec4(local, 1.0f));
}
float headTop(const BoneMatrices& bones) { return pointOn(bones, Bone::Head, {0, 0.3f, 0}).y; }

struct PoseCase {
  const char* name;
  PoseState pose;
};

PoseState posed(float speed, float gait, float crouch, float sit, float prone, float aim) {
  PoseState p;
  p.speed = speed;
  p.gait = gait;
  p.crouch = crouch;
  p.sit = sit;
  p.prone = prone;
  p.aim = aim;
  p.time = 1.3;
  return p;
}

const PoseCase kPoses[] = {
    {"at ease", posed(0, 0, 0, 0, 0, 0)},        {"aiming", posed(0, 0, 0, 0, 0, 1)},
    {"walking", posed(1.4f, 0.3f, 0, 0, 0, 0)},  {"running", posed(3.6f, 0.7f, 0, 0, 0, 1)},
    {"kneeling", posed(0, 0, 1, 0, 0, 1)},       {"sitting", posed(0, 0, 0, 1, 0, 0)},
    {"prone", posed(0, 0, 0, 0, 1, 1)},          {"half crouched", posed(0.5f, 0.1f, 0.5f, 0, 0, 0.5f)},
};

TEST(Skeleton, TheHandsHoldTheWeaponsGripsInEveryPose) {
  for (bool pistol : {false, true}) {
    BodyBuild build;
    build.oneHanded = pistol;
    if (pistol) build.foregrip = build.grip;
    for (const PoseCase& c : kPoses) {
      SCOPED_TRACE(std::string(c.name) + (pistol ? ", pistol" : ", rifle"));
      BoneMatrices bones;
      poseSkeleton(build, c.pose, bones);
      const glm::vec3 grip = pointOn(bones, Bone::Weapon, build.grip);
      const glm::vec3 fore = pointOn(bones, Bone::Weapon, build.foregrip);
      EXPECT_LT(glm::length(jointOf(bones, Bone::HandRight) - grip), 0.08f);
      // The other hand on the foregrip, but for a pistol held low (it hangs free).
      if (!pistol || c.pose.aim > 0.5f) {
        EXPECT_LT(glm::length(jointOf(bones, Bone::HandLeft) - fore), 0.1f);
      }
      // The arms reach the hands: the forearms start where the upper arms end.
      EXPECT_NEAR(glm::length(jointOf(bones, Bone::ForearmRight) - jointOf(bones, Bone::UpperArmRight)),
                  build.upperArm, 1e-3f);
    }
  }
}

TEST(Skeleton, KneelingSittingAndLyingAreLowerThanStandingAndAllRestOnTheGround) {
  const BodyBuild build;
  const BoneHulls hulls = defaultHulls(build);
  BoneMatrices bones;
  auto top = [&](const PoseState& p) {
    poseSkeleton(build, p, bones, &hulls);
    EXPECT_NEAR(lowestPoint(bones, &hulls), 0.0f, 1e-4f);
    return headTop(bones);
  };
  const float standing = top(posed(0, 0, 0, 0, 0, 0));
  const float kneeling = top(posed(0, 0, 1, 0, 0, 0));
  const float sitting = top(posed(0, 0, 0, 1, 0, 0));
  const float prone = top(posed(0, 0, 0, 0, 1, 0));
  EXPECT_NEAR(standing, 1.8f, 0.08f);
  EXPECT_LT(kneeling, standing - 0.3f);
  EXPECT_LT(sitting, kneeling);
  EXPECT_LT(prone, 0.6f);
  PoseState fallen;
  fallen.fall = 1.0f;
  fallen.limp = 1.0f;
  EXPECT_LT(top(fallen), 0.6f);
}

TEST(Skeleton, TheFeetTakeTurnsThroughAStride) {
  const BodyBuild build;
  BoneMatrices bones;
  float liftedLeft = 0, liftedRight = 0;
  int leftAhead = 0, rightAhead = 0;
  for (int i = 0; i < 20; ++i) {
    poseSkeleton(build, posed(1.4f, static_cast<float>(i) / 20.0f, 0, 0, 0, 0), bones);
    const glm::vec3 left = jointOf(bones, Bone::FootLeft), right = jointOf(bones, Bone::FootRight);
    // One foot bears the body at every moment.
    EXPECT_LT(std::min(left.y, right.y), build.ankle + 0.02f) << i;
    liftedLeft = std::max(liftedLeft, left.y - build.ankle);
    liftedRight = std::max(liftedRight, right.y - build.ankle);
    leftAhead += left.z > right.z + 0.2f;
    rightAhead += right.z > left.z + 0.2f;
  }
  EXPECT_GT(liftedLeft, 0.05f);
  EXPECT_GT(liftedRight, 0.05f);
  EXPECT_GE(leftAhead, 4);
  EXPECT_GE(rightAhead, 4);
}

class FigureWorld : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* body = nullptr;
  Figure* figure = nullptr;

  void SetUp() override {
    Engine::Batch batch(engine);
    body = &engine.create("Soldier");
    figure = &body->add<Figure>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60.0);
  }
};

TEST_F(FigureWorld, StepsAsFastAsItsObjectMovesAndNotWhenPlaced) {
  frames(2);
  const float speed = 1.2f;
  const float before = figure->pose().gait;
  for (int i = 0; i < 180; ++i) {
    body->transform().localPosition = body->transform().localPosition.get() + glm::vec3(0, 0, speed / 60.0f);
    engine.step(1.0 / 60.0);
  }
  EXPECT_NEAR(figure->pose().speed, speed, 0.05f);
  // Three seconds at 1.2 m/s: 3.6 m of strides (the phase wraps each cycle).
  const float cycles = 3.0f * speed / strideLength(speed);
  const float turned = std::fmod(figure->pose().gait - before + 10.0f, 1.0f);
  EXPECT_NEAR(turned, std::fmod(cycles, 1.0f), 0.08f);
  // Put somewhere else at once, it has not run there: it slows as when it stops.
  body->transform().localPosition = glm::vec3(40, 0, 40);
  frames(1);
  EXPECT_LE(figure->pose().speed, speed);
  frames(30);
  EXPECT_EQ(figure->pose().speed, 0.0f);
}

TEST_F(FigureWorld, ADeadBodyGoesSlackFallsAndLiesStillOnTheGround) {
  EnemyHealth* health = nullptr;
  {
    Engine::Batch batch(engine);
    health = &body->add<EnemyHealth>();
    health->hitPoints = 10;
  }
  frames(2);
  DamageInfo shot;
  shot.amount = 50;
  shot.origin = {0, 1.2f, -5};
  health->applyDamage(shot);
  ASSERT_TRUE(health->dead());
  frames(120);
  EXPECT_FLOAT_EQ(figure->pose().limp, 1.0f);
  BoneMatrices a, b;
  figure->worldBones(a);
  // Lying: nothing of it lower than where it stood, its highest joint low.
  EXPECT_NEAR(lowestPoint(a, &figure->hulls()), 0.0f, 1e-3f);
  float highest = -1.0f;
  for (const glm::mat4& m : a) highest = std::max(highest, m[3].y);
  EXPECT_LT(highest, 0.7f);
  frames(60);
  figure->worldBones(b);
  for (int i = 0; i < kBoneCount; ++i)
    EXPECT_LT(glm::length(glm::vec3(a[static_cast<std::size_t>(i)][3] - b[static_cast<std::size_t>(i)][3])), 1e-5f)
        << "bone " << i << " moved";
}

TEST_F(FigureWorld, ASquashedObjectIsDrawnKneelingOrSeatedAtFullHeight) {
  body->transform().localScale = glm::vec3(1, 0.62f, 1);
  frames(1);
  EXPECT_NEAR(figure->pose().crouch, 1.0f, 1e-3f);
  figure->squashMeans = Figure::Squash::Sit;
  frames(1);
  EXPECT_NEAR(figure->pose().sit, 1.0f, 1e-3f);
  EXPECT_EQ(figure->pose().crouch, 0.0f);
  // Its placement has no squash in it.
  EXPECT_NEAR(glm::length(glm::vec3(figure->placement()[1])), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace eng
