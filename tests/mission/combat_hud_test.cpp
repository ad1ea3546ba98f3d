// The fight on the mission's screen: a hit lights the edge on the side it
// came from and fades within its time; low health makes all edges beat; the
// player's hit on an enemy shows the marker of its kind (hit, head, kill)
// for a moment. Also the side a point is on, as the player looks.
#include "GameplayFixture.h"

#include "mission/CombatHud.h"
#include "mission/SmoothMouseLook.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/WeaponInventory.h"

namespace mission_test {
namespace {

using game::CombatHud;

TEST(CombatHudSide, AHitLandsOnTheEdgeOfTheSideItCameFrom) {
  struct Case {
    glm::vec3 forward, origin;
    CombatHud::Side side;
  };
  const glm::vec3 eye{0, 1.6f, 0};
  for (const Case& c : {Case{{0, 0, 1}, {0, 1, 20}, CombatHud::Front}, Case{{0, 0, 1}, {0, 1, -20}, CombatHud::Back},
                        Case{{0, 0, 1}, {20, 1, 5}, CombatHud::Right}, Case{{0, 0, 1}, {-20, 1, 5}, CombatHud::Left},
                        Case{{1, 0, 0}, {0, 1, 20}, CombatHud::Left}, Case{{1, 0, 0}, {30, 1, -2}, CombatHud::Front},
                        Case{{0, -0.9f, 0.1f}, {-3, 1, -20}, CombatHud::Back}}) {
    EXPECT_EQ(CombatHud::sideOf(eye, c.forward, c.origin), c.side)
        << c.origin.x << " " << c.origin.z << " looking " << c.forward.x << " " << c.forward.z;
  }
}

class Hud : public Gameplay {
 protected:
  CombatHud& hud() { return *at("FpsCanvas/Hud").get<CombatHud>(); }
  void hitFrom(glm::vec3 origin, float amount) {
    eng::DamageInfo d;
    d.amount = amount;
    d.origin = origin;
    player().applyDamage(d);
  }
  float edgeAlpha(const char* edge) { return at(std::string("FpsCanvas/Hud/") + edge + "/Strip1").get<eng::ui::Image>()->color.a; }
};

TEST_F(Hud, AHitGlowsOnItsSideAndFadesLowHealthBeatsOnAllSides) {
  startMission(1);
  for (eng::EnemyAI* ai : engine().findObjectsOfType<eng::EnemyAI>()) ai->setEnabled(false);
  eng::GameObject& view = at("Player/MainCamera");
  view.get<game::SmoothMouseLook>()->setEnabled(false);
  view.transform().setRotation(glm::quat(1, 0, 0, 0));  // looking along +z
  frames(1);
  EXPECT_EQ(edgeAlpha("HurtLeft"), 0.0f);
  hitFrom(view.transform().position() + glm::vec3(-30, 0, 2), 10);
  frames(1);
  EXPECT_GT(hud().glow(CombatHud::Left), 0.5f);
  EXPECT_GT(edgeAlpha("HurtLeft"), 0.3f);
  EXPECT_GT(edgeAlpha("HurtLeft"), at("FpsCanvas/Hud/HurtLeft/Strip4").get<eng::ui::Image>()->color.a)
      << "fading inwards";
  EXPECT_EQ(hud().glow(CombatHud::Right), 0.0f);
  EXPECT_EQ(hud().glow(CombatHud::Front), 0.0f);
  seconds(hud().flashTime);
  EXPECT_EQ(hud().glow(CombatHud::Left), 0.0f);
  EXPECT_EQ(edgeAlpha("HurtLeft"), 0.0f);

  hitFrom(view.transform().position() + glm::vec3(0, 0, -30), 60);  // from behind, down to 30
  frames(1);
  EXPECT_GT(hud().glow(CombatHud::Back), hud().glow(CombatHud::Front));
  seconds(1.0);
  // Low health: every edge glows, and the glow beats.
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    EXPECT_EQ(hud().glow(CombatHud::Left), hud().glow(CombatHud::Right));
    lowest = std::min(lowest, hud().glow(CombatHud::Front));
    highest = std::max(highest, hud().glow(CombatHud::Front));
  }
  EXPECT_GT(lowest, 0.05f);
  EXPECT_GT(highest - lowest, 0.1f);
  player().heal(100, false);
  frames(1);
  EXPECT_EQ(hud().glow(CombatHud::Front), 0.0f);
}

TEST_F(Hud, ThePlayersHitsShowTheMarkerOfTheirKindForAMoment) {
  startMission(1);
  for (eng::EnemyAI* ai : engine().findObjectsOfType<eng::EnemyAI>()) ai->setEnabled(false);
  eng::WeaponInventory& weapons = *engine().findObjectOfType<eng::WeaponInventory>(true);
  std::vector<eng::EnemyHealth*> enemies;
  level().object().getAllInChildren<eng::EnemyHealth>(enemies, true);
  ASSERT_GE(enemies.size(), 2u);
  eng::GameObject& view = at("Player/MainCamera");
  view.get<game::SmoothMouseLook>()->setEnabled(false);
  auto fireAt = [&](eng::EnemyHealth& e, const char* part, float lift) {
    player().transform().setPosition(e.transform().position() + glm::vec3(0, 0, -6));
    frames(1);
    const glm::vec3 at = e.object().find(part)->transform().position() + glm::vec3(0, lift, 0);
    view.transform().setRotation(eng::lookRotation(at - view.transform().position()));
    seconds(0.4);
    ASSERT_TRUE(weapons.fire());
    frames(1);
  };
  // The carbine (34 a hit): the body of a full enemy is a hit; its head after that a head hit;
  // then the head of the second a kill.
  fireAt(*enemies[0], "Body", 0.0f);
  EXPECT_TRUE(shown("FpsCanvas/Hud/HitMarker"));
  EXPECT_FALSE(shown("FpsCanvas/Hud/HeadMarker"));
  seconds(hud().markerTime);
  EXPECT_FALSE(shown("FpsCanvas/Hud/HitMarker")) << "for a moment only";
  enemies[1]->hitPoints = 50;
  fireAt(*enemies[1], "Head", 0.1f);
  EXPECT_TRUE(enemies[1]->dead());
  EXPECT_TRUE(shown("FpsCanvas/Hud/KillMarker"));
  EXPECT_FALSE(shown("FpsCanvas/Hud/HitMarker"));
  enemies[0]->hitPoints = 1000;
  fireAt(*enemies[0], "Head", 0.1f);
  EXPECT_TRUE(shown("FpsCanvas/Hud/HeadMarker"));
  EXPECT_FALSE(shown("FpsCanvas/Hud/KillMarker"));
}

}  // namespace
}  // namespace mission_test
