// The head-shot rule: the player's shot (not an explosion) that leaves the
// enemy with no hit points, on a head part less than 15 units away, counts
// once per part, on the player, who raises his head-shot event.
#include "ShooterFixture.h"

#include "platform/physics/PhysicsWorld.h"

namespace shooter_test {
namespace {

struct Hit {
  const char* part;
  float amount;  // before the part's multiplier (head x3, body x1)
  float distance;
  eng::DamageKind kind = eng::DamageKind::Shot;
  bool byPlayer = true;
};

struct HeadShotCase {
  const char* name;
  std::vector<Hit> hits;
  int counted;
  bool dead;
};

class HeadShotRule : public ShooterWorld, public ::testing::WithParamInterface<HeadShotCase> {};

TEST_P(HeadShotRule, CountsOnlyLethalCloseShotsOnTheHeadOnce) {
  GameObject& e = enemy("Enemy", {0, 0, 20}, 100.0f);
  // Unturned, so that the parts stand at exact distances from the shots.
  e.transform().localRotation = glm::quat(1, 0, 0, 0);
  eng::PhysicsWorld::syncTransforms(e);
  int events = 0;
  class Listener : public eng::Behaviour<Listener> {
   public:
    int* n = nullptr;
    void Count() { ++*n; }
    static const eng::MethodTable& methodTable() {
      static const eng::MethodTable t{eng::method("Count", &Listener::Count)};
      return t;
    }
  };
  Listener& l = engine.create("Listener").add<Listener>();
  l.n = &events;
  shooter->onHeadShot.add(l, "Count");

  for (const Hit& h : GetParam().hits) {
    eng::HitZone& z = zone(e, h.part);
    const glm::vec3 from = z.transform().position() + glm::vec3(0, 0, -h.distance);
    eng::DamageInfo d = shot(h.amount, from, h.kind);
    if (!h.byPlayer) d.attacker = {};
    z.applyDamage(d);
  }
  EXPECT_EQ(shooter->headShots(), GetParam().counted);
  EXPECT_EQ(events, GetParam().counted);
  EXPECT_EQ(health(e).dead(), GetParam().dead);
}

using K = eng::DamageKind;
INSTANTIATE_TEST_SUITE_P(
    Table, HeadShotRule,
    ::testing::Values(
        HeadShotCase{"lethal_head_shot_close", {{"Head", 40, 14.9f}}, 1, true},
        HeadShotCase{"lethal_head_shot_at_15_units", {{"Head", 40, 15.0f}}, 0, true},
        HeadShotCase{"lethal_head_shot_far", {{"Head", 40, 60.0f}}, 0, true},
        HeadShotCase{"head_hit_that_leaves_hit_points", {{"Head", 20, 5.0f}}, 0, false},
        HeadShotCase{"second_head_hit_kills", {{"Head", 20, 5.0f}, {"Head", 20, 5.0f}}, 1, true},
        HeadShotCase{"body_shot_kills_after_head_hit", {{"Head", 20, 5.0f}, {"Body", 60, 5.0f}}, 0, true},
        HeadShotCase{"explosion_on_the_head", {{"Head", 40, 2.0f, K::Explosion}}, 0, true},
        HeadShotCase{"explosion_then_shot_on_a_dead_enemy", {{"Body", 200, 2.0f, K::Explosion}, {"Head", 10, 3.0f}}, 1, true},
        HeadShotCase{"the_same_head_counts_once", {{"Head", 40, 3.0f}, {"Head", 40, 3.0f}, {"Head", 40, 3.0f}}, 1, true},
        HeadShotCase{"not_the_players_shot", {{"Head", 40, 3.0f, K::Shot, false}}, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShooterWorld, EveryHeadCountsOnItsOwn) {
  GameObject& a = enemy("A", {0, 0, 5});
  GameObject& b = enemy("B", {2, 0, 5});
  zone(a, "Head").applyDamage(shot(100, {0, 1.6f, 0}));
  zone(b, "Head").applyDamage(shot(100, {0, 1.6f, 0}));
  EXPECT_EQ(shooter->headShots(), 2);
  EXPECT_EQ(counter->deaths, 2);
}

}  // namespace
}  // namespace shooter_test
