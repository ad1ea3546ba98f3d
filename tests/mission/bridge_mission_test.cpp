// The bridge of the missions whose intro is the bridge charge (8 and 16), in
// the mission scene: its middle over the river and its ends on dry ground;
// the player walks up one ramp, over the deck and down the other; and after
// the seventh kill the demolition expert walks to the near pillar, never
// through the bridge's solids, and is there before the charge goes off.
#include "GameplayFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "content/GameContent.h"
#include "mission/Level_8_Controller.h"
#include "models/Props.h"
#include "platform/input/VirtualInput.h"
#include "platform/kits/NavAgent.h"
#include "platform/physics/Collider.h"

namespace mission_test {
namespace {

class BridgeMission : public Gameplay, public ::testing::WithParamInterface<int> {
 protected:
  std::string path(const std::string& under) { return "Level_" + std::to_string(GetParam()) + "/" + under; }
  std::vector<eng::BoxCollider*> solids() {
    std::vector<eng::BoxCollider*> out;
    at(path("Bridge")).getAllInChildren<eng::BoxCollider>(out);
    return out;
  }
};

// How far (x, z) is from the middle line of a strip.
float fromStrip(const content::Strip& s, glm::vec2 p) {
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 1; i < s.points.size(); ++i) {
    const glm::vec2 a{s.points[i - 1][0], s.points[i - 1][1]}, b{s.points[i][0], s.points[i][1]};
    const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    best = std::min(best, glm::length(p - (a + (b - a) * t)));
  }
  return best;
}

TEST_P(BridgeMission, ThePlayerWalksOverTheRiverFromBankToBank) {
  const models::BridgeShape shape;
  startMission(GetParam());
  const glm::vec3 middle = at(path("Bridge")).transform().position();
  const content::GameContent content = content::load(COMMANDO_CONTENT_DIR);
  const content::Place& place = content.looks.place(GetParam());
  ASSERT_FALSE(place.rivers.empty());
  const content::Strip& river = place.rivers.front();
  EXPECT_LT(fromStrip(river, {middle.x, middle.z}), 0.5f);  // over the middle of the water
  for (const float end : {-1.0f, 1.0f})  // each foot on dry ground, on the bank past the water
    EXPECT_GT(fromStrip(river, {middle.x, middle.z + end * shape.length() / 2}), river.width / 2 + 4.0f);

  eng::ShooterPlayer& walker = player();
  walker.invulnerable = true;
  walker.transform().setPosition({middle.x, 0, middle.z - shape.length() / 2 - 2});
  eng::VirtualInput::of(engine()).setAxis("Vertical", 1.0f);
  float highest = 0.0f;
  int frame = 0;
  for (; frame < 20 * 60 && walker.transform().position().z < middle.z + shape.length() / 2 + 2; ++frame) {
    frames(1);
    highest = std::max(highest, walker.transform().position().y);
  }
  eng::VirtualInput::of(engine()).setAxis("Vertical", 0.0f);
  EXPECT_LT(frame, 20 * 60) << "stopped at " << walker.transform().position().z;
  EXPECT_NEAR(highest, shape.height, 0.1f);  // on the deck
  EXPECT_NEAR(walker.transform().position().x, middle.x, 0.3f);  // straight over, not round
  frames(30);
  EXPECT_LT(walker.transform().position().y, 0.05f);  // and down on the far bank
}

TEST_P(BridgeMission, AfterTheSeventhKillTheExpertWalksClearOfTheBridgeToTheNearPillar) {
  startMission(GetParam());
  const std::vector<eng::BoxCollider*> bridge = solids();
  ASSERT_FALSE(bridge.empty());
  // The charge is set against a solid of the bridge under its deck.
  const glm::vec3 charge = at(path("Bridge/ChargePoint")).transform().position();
  float nearest = std::numeric_limits<float>::max();
  for (const eng::BoxCollider* c : bridge) {
    const glm::vec3 p = charge + glm::vec3(0, 1, 0);
    nearest = std::min(nearest, glm::length(c->worldShape().closestPoint(p) - p));
  }
  EXPECT_LT(nearest, 0.6f);
  EXPECT_LT(charge.z, at(path("Bridge")).transform().position().z);  // on the near side

  std::vector<eng::EnemyHealth*> enemies = livingEnemies();
  ASSERT_GE(enemies.size(), 7u);
  for (int i = 0; i < game::Level_8_Controller::kDeathsToAgent; ++i) shoot(*enemies[static_cast<std::size_t>(i)], false);
  eng::GameObject& expert = at(path("DemolitionExpert"));
  EXPECT_TRUE(expert.activeInHierarchy());
  const auto* agent = expert.get<eng::NavAgent>();
  ASSERT_NE(agent, nullptr);
  int arrived = -1, inside = 0;
  for (int frame = 0; frame < static_cast<int>(game::Level_8_Controller::kBombSeconds * 60) - 1; ++frame) {
    frames(1);
    for (const float y : {0.3f, 0.9f, 1.6f})
      for (const eng::BoxCollider* c : bridge)
        if (c->worldShape().contains(expert.transform().position() + glm::vec3(0, y, 0))) ++inside;
    if (arrived < 0 && agent->arrived()) arrived = frame;
  }
  EXPECT_EQ(inside, 0);
  EXPECT_GE(arrived, 0) << "still " << agent->remainingDistance() << " from the charge";
}

INSTANTIATE_TEST_SUITE_P(Missions, BridgeMission, ::testing::Values(8, 16));

}  // namespace
}  // namespace mission_test
