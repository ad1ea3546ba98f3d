// The height check with a scripted ground probe: the parachute opens only at
// a measurement that rounds to 30, and the landing comes only after that.
#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include <glm/geometric.hpp>

#include "mission/CheckGroundDistance.h"
#include "platform/core/Engine.h"
#include "platform/kits/GroundProbe.h"

namespace {

// Answers each frame's ray with the next scripted distance (empty: a miss)
// and remembers the last ray.
struct ScriptedProbe : eng::GroundProbe {
  mutable std::deque<std::optional<float>> distances;
  mutable eng::Ray lastRay;
  mutable float lastMax = 0.0f;
  mutable int lastMask = 0;
  std::optional<float> cast(const eng::Ray& ray, float maxDistance, int layerMask) const override {
    lastRay = ray;
    lastMax = maxDistance;
    lastMask = layerMask;
    if (distances.empty()) return std::nullopt;
    const std::optional<float> d = distances.front();
    distances.pop_front();
    return d;
  }
};

struct CheckGroundDistanceTest : ::testing::Test {
  ScriptedProbe probe;
  eng::Engine engine;
  eng::GameObject& jumping = engine.create("PlayerJumping");
  eng::GameObject& canopy = engine.create("PlayerWithParachute");
  eng::GameObject& landed = engine.create("PlayerFallOnGround");
  eng::GameObject& faller = engine.create("Faller");

  CheckGroundDistanceTest() {
    engine.provide<eng::GroundProbe>(probe);
    canopy.setActive(false);
    landed.setActive(false);
    auto& poses = engine.create("Drop").addWith<game::CutSceneController>([&](game::CutSceneController& c) {
      c.PlayerJumping = &jumping;
      c.PlayerWithParachute = &canopy;
      c.PlayerFallOnGround = &landed;
    });
    faller.addWith<game::CheckGroundDistance>([&](game::CheckGroundDistance& g) { g._CutSceneController = &poses; });
  }
  // Feeds the distances one per frame.
  void fall(std::initializer_list<std::optional<float>> ds) {
    for (auto d : ds) {
      probe.distances.push_back(d);
      engine.step(1.0 / 60.0);
    }
  }
  bool opened() const { return canopy.activeSelf() || landed.activeSelf(); }
};

}  // namespace

TEST_F(CheckGroundDistanceTest, OpensAtThirtyAndLandsAtThreeOnlyAfterwards) {
  fall({3.0f, 2.9f, 40.0f, 30.6f});
  EXPECT_FALSE(opened());  // 3 before the opening does nothing
  fall({30.4f});
  EXPECT_TRUE(canopy.activeSelf());
  EXPECT_FALSE(jumping.activeSelf());
  fall({std::nullopt, 12.0f, 3.6f});
  EXPECT_TRUE(canopy.activeSelf());
  fall({3.4f});
  EXPECT_TRUE(landed.activeSelf());
  EXPECT_FALSE(canopy.activeSelf());
  landed.transform().setPosition({1, 1, 1});
  fall({2.6f});  // still rounds to 3: the landing is repeated, same picture
  EXPECT_TRUE(landed.activeSelf());
  EXPECT_FALSE(canopy.activeSelf());
}

TEST_F(CheckGroundDistanceTest, CrossingTheBandInOneFrameNeverOpensNorLands) {
  fall({31.0f, 29.4f, 10.0f, 3.0f, 3.0f});
  EXPECT_FALSE(opened());
  EXPECT_TRUE(jumping.activeSelf());
}

TEST_F(CheckGroundDistanceTest, StartingBelowTheBandNeverOpens) {
  fall({25.0f, 12.0f, 3.0f, 3.0f, 1.0f});
  EXPECT_FALSE(opened());
}

TEST_F(CheckGroundDistanceTest, HalvesRoundToTheEvenNeighbour) {
  const struct {
    float in, out;
  } cases[] = {{29.5f, 30}, {30.5f, 30}, {31.5f, 32}, {2.5f, 2}, {3.5f, 4}, {3.4999f, 3}, {0.5f, 0}, {-1.5f, -2}};
  for (auto c : cases) EXPECT_EQ(game::roundHalfToEven(c.in), c.out) << c.in;
}

TEST_F(CheckGroundDistanceTest, CastsAlongItsOwnDownAxisIgnoringLayersOneTwoAndFour) {
  faller.transform().setPosition({2, 50, 3});
  faller.transform().setEulerAngles({0, 0, 90});  // rolled onto its side: down is +X
  fall({std::nullopt});
  EXPECT_EQ(probe.lastRay.origin, glm::vec3(2, 50, 3));
  EXPECT_LT(glm::length(probe.lastRay.direction - glm::vec3(1, 0, 0)), 1e-5f);
  EXPECT_EQ(probe.lastMask, -23);
  EXPECT_TRUE(std::isinf(probe.lastMax));
}
