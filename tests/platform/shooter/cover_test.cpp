// Cover: the arena map's spots come from its blocks (along the faces of low
// ones, at the corners of tall ones, none by blocks too low to hide a body
// or floating above the ground); the spot chosen hides a body from the
// threat's eye and can be reached; spots held by one are not given to
// another. Enemies alerted in the open take such a spot, crouch behind it
// or step out past its corner to fire, flank a player they cannot see, and
// throw a grenade at one who stays put out of sight.
#include "ShooterFixture.h"

#include <glm/geometric.hpp>

#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/ArenaMap.h"
#include "platform/shooter/ExplosiveFuse.h"

namespace shooter_test {
namespace {

class Cover : public ShooterWorld {
 protected:
  GameObject* arena = nullptr;
  eng::ArenaMap* map = nullptr;

  void SetUp() override {
    ShooterWorld::SetUp();
    shooter->invulnerable = true;
    eng::Engine::Batch batch(engine);
    arena = &engine.create("Arena");
    map = &arena->add<eng::ArenaMap>();
  }
  GameObject& block(const std::string& name, glm::vec3 base, glm::vec3 size, float yaw = 0.0f) {
    GameObject& b = engine.create(name, arena);
    b.transform().localPosition = base + glm::vec3(0, size.y / 2, 0);
    b.transform().localRotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    b.addWith<eng::BoxCollider>([&](eng::BoxCollider& c) { c.size = size; });
    return b;
  }
  bool blocked(glm::vec3 from, glm::vec3 to) { return !eng::lineClear(eng::PhysicsWorld::of(engine), from, to); }
  eng::EnemyAI& fighter(GameObject& e) {
    return e.addWith<eng::EnemyAI>([&](eng::EnemyAI& a) {
      a.arena = eng::Ref<eng::ArenaMap>(*map);
      a.accuracy = 1.0f;
      a.accurateRange = 1000.0f;
      a.reaction = 0.3f;
      a.burst = 2;
      a.burstPause = 1.0f;
    });
  }
};

TEST_F(Cover, SpotsLineLowFacesAndTallCornersAndNothingTooLowOrAfloat) {
  block("Crate", {0, 0, 10}, {1.6f, 1.2f, 1.6f});      // low: one spot a face
  block("Wall", {20, 0, 10}, {6.0f, 2.5f, 0.6f});      // tall: the corners of its long faces
  block("Kerb", {-20, 0, 10}, {4.0f, 0.5f, 1.0f});     // too low to hide anyone
  block("Sign", {-20, 2.5f, 20}, {3.0f, 1.0f, 0.2f});  // above the ground
  frames(1);
  const std::vector<eng::CoverSpot>& spots = map->spots();
  int low = 0, tall = 0;
  for (const eng::CoverSpot& s : spots) {
    EXPECT_EQ(s.at.y, 0.0f);
    if (s.low) {
      ++low;
      EXPECT_LT(glm::length(s.at - glm::vec3(0, 0, 10)), 2.0f);
      EXPECT_EQ(s.peek, s.at);
    } else {
      ++tall;
      EXPECT_LT(glm::length(s.at - glm::vec3(20, 0, 10)), 4.0f);
      // The firing place is past the wall's end, the spot itself behind it.
      EXPECT_GT(std::abs(s.peek.x - 20), 3.0f);
      EXPECT_LT(std::abs(s.at.x - 20), 3.0f);
    }
    // The block is what the spot looks towards, a clearance away.
    EXPECT_NEAR(glm::length(s.toward), 1.0f, 1e-4f);
  }
  EXPECT_EQ(low, 4);
  EXPECT_EQ(tall, 4);
}

TEST_F(Cover, TheChosenSpotHidesABodyFromTheThreatsEyeAndIsNotGivenTwice) {
  block("CrateA", {-4, 0, 20}, {1.6f, 1.2f, 1.6f});
  block("CrateB", {4, 0, 20}, {1.6f, 1.2f, 1.6f});
  block("WallC", {0, 0, 28}, {5.0f, 2.5f, 0.6f});
  // Its nearest spot, on the side of a post off the line of sight, hides nothing.
  block("Post", {-1.5f, 0, 23}, {1.0f, 1.2f, 1.0f});
  frames(1);
  const glm::vec3 eye = view->transform().position();
  int a = 1, b = 2;
  eng::CoverQuery q;
  q.from = {-2.7f, 0, 23.2f};  // by the post's side
  q.threat = eye;
  q.holder = &a;
  const std::optional<std::size_t> first = map->choose(q);
  ASSERT_TRUE(first);
  const eng::CoverSpot& spot = map->spots()[*first];
  // On the far side of its block from the player, and a crouching body there is out of the player's sight.
  EXPECT_GT(spot.at.z, 20.5f);
  const float top = spot.low ? 0.95f : 1.75f;
  for (float h : {0.3f, 0.6f, top}) EXPECT_TRUE(blocked(eye, spot.at + glm::vec3(0, h, 0))) << h;
  // From where it fires, it sees the player.
  EXPECT_FALSE(blocked(spot.peek + glm::vec3(0, 1.5f, 0), eye));
  EXPECT_TRUE(map->hides(*first, eye));
  EXPECT_TRUE(map->firesAt(*first, eye));

  map->take(*first, &a);
  q.holder = &b;
  const std::optional<std::size_t> second = map->choose(q);
  ASSERT_TRUE(second);
  EXPECT_NE(*second, *first);
  EXPECT_TRUE(map->hides(*second, eye));
  q.holder = &a;
  EXPECT_EQ(map->choose(q), first) << "its own spot is still its best";
  map->release(&a);
  q.holder = &b;
  EXPECT_EQ(map->choose(q), first);
  // Nothing hides from a threat on the spots' own side.
  q.threat = {0, 1.6f, 40};
  q.from = {0, 0, 16};
  if (const std::optional<std::size_t> s = map->choose(q)) {
    EXPECT_TRUE(map->hides(*s, q.threat));
  }
}

TEST_F(Cover, AnEnemyHitInTheOpenRunsToCoverAndCrouchesOutOfSightThenRisesToFire) {
  block("Crate", {3, 0, 20}, {1.6f, 1.2f, 1.6f});
  GameObject& e = enemy("Rifleman", {6, 0, 24});
  e.transform().localRotation = glm::quat(1, 0, 0, 0);  // looking away
  eng::EnemyAI& ai = fighter(e);
  frames(2);
  zone(e, "Body").applyDamage(shot(10, view->transform().position()));
  ASSERT_EQ(ai.state(), State::Alert);
  ASSERT_GE(until(5, [&] { return ai.coverSpot().has_value(); }), 0.0);
  const eng::CoverSpot spot = map->spots()[*ai.coverSpot()];
  EXPECT_TRUE(spot.low);
  // There, crouched: the player's eye sees neither its head nor its body.
  ASSERT_GE(until(6, [&] { return glm::length(e.transform().position() - spot.at) < 0.3f && ai.pose().crouch > 0.99f; }),
            0.0);
  const glm::vec3 eye = view->transform().position();
  for (const char* part : {"Head", "Body"}) {
    eng::RaycastHit hit;
    const glm::vec3 at = e.find(part)->get<eng::Collider>()->worldShape().center;
    ASSERT_TRUE(eng::PhysicsWorld::of(engine).raycast({eye, glm::normalize(at - eye)}, hit));
    EXPECT_EQ(hit.object()->name(), "Crate") << part;
  }
  // It stands up to fire its bursts at the player, and ducks again between them.
  ASSERT_GE(until(6, [&] { return ai.shotsFired() > 0; }), 0.0);
  EXPECT_LT(ai.pose().crouch, 0.3f);
  EXPECT_EQ(ai.state(), State::Engaging);
  ASSERT_GE(until(4, [&] { return ai.pose().crouch > 0.99f; }), 0.0);
  EXPECT_GT(ai.hits(), 0);
}

TEST_F(Cover, BehindATallWallItStepsPastTheCornerToFire) {
  block("Wall", {0, 0, 20}, {4.0f, 2.6f, 0.6f});
  GameObject& e = enemy("Rifleman", {0, 0, 26});
  eng::EnemyAI& ai = fighter(e);
  frames(2);
  zone(e, "Body").applyDamage(shot(10, view->transform().position()));
  ASSERT_GE(until(5, [&] { return ai.coverSpot().has_value(); }), 0.0);
  const eng::CoverSpot spot = map->spots()[*ai.coverSpot()];
  EXPECT_FALSE(spot.low);
  // Standing behind the wall it is hidden; it fires from beside the wall's end.
  ASSERT_GE(until(10, [&] { return ai.shotsFired() > 0; }), 0.0);
  EXPECT_LT(glm::length(e.transform().position() - spot.peek), 0.5f);
  ASSERT_GE(until(4, [&] { return glm::length(e.transform().position() - spot.at) < 0.3f; }), 0.0);
  EXPECT_TRUE(blocked(view->transform().position(), e.transform().position() + glm::vec3(0, 1.6f, 0)));
}

TEST_F(Cover, OutOfSightItFlanksAndAtAPlayerWhoStaysPutItThrowsAGrenade) {
  GameObject& e = enemy("Grenadier", {0, 0, 16});
  eng::EnemyAI& ai = fighter(e);
  ai.grenades = 1;
  ai.memory = 30.0f;
  ASSERT_GE(until(3, [&] { return ai.state() == State::Engaging; }), 0.0);
  // A wall comes between, and the player stays where it was seen.
  block("Wall", {0, 0, 4}, {6.0f, 2.6f, 0.6f});
  frames(1);
  const glm::vec3 before = e.transform().position();
  const double thrown = until(15, [&] { return ai.grenadesThrown() > 0; });
  ASSERT_GE(thrown, 0.0);
  EXPECT_GE(thrown, 1.9) << "only at a player out of sight for a while";
  EXPECT_EQ(ai.grenades, 0);
  std::vector<eng::ExplosiveFuse*> fuses = engine.findObjectsOfType<eng::ExplosiveFuse>();
  ASSERT_EQ(fuses.size(), 1u);
  EXPECT_FALSE(fuses[0]->hurtsEnemies) << "an enemy's grenade spares its comrades";
  // It comes down by the player, on the far side of the wall.
  eng::Ref<eng::ExplosiveFuse> fuse(fuses[0]);
  glm::vec3 landed(0.0f);
  ASSERT_GE(until(4, [&] {
              if (fuse && !fuse->exploded()) landed = fuse->transform().position();
              return !fuse || fuse->exploded();
            }),
            0.0);
  EXPECT_LT(glm::length(glm::vec2(landed.x, landed.z)), 3.0f);
  // And it goes round the wall to see the player again.
  EXPECT_GE(until(15, [&] { return ai.seesTarget(); }), 0.0);
  EXPECT_GT(glm::length(e.transform().position() - before), 2.0f);
}

}  // namespace
}  // namespace shooter_test
