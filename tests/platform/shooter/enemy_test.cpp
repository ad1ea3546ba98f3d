// Enemies: the die event is raised once, a dead enemy stops acting and can no
// longer be hit; living enemies notice the player within sight range and line
// of sight, turn to them and fire at intervals with their hit chance.
#include "ShooterFixture.h"

#include "platform/kits/RadarBlip.h"
#include "platform/physics/PhysicsWorld.h"

namespace shooter_test {
namespace {

class Enemies : public ShooterWorld {
 protected:
  eng::EnemyAI& ai(GameObject& e, float hitChance, float range = 30.0f) {
    return e.addWith<eng::EnemyAI>([&](eng::EnemyAI& a) {
      a.hitChance = hitChance;
      a.sightRange = range;
      a.fireInterval = 1.0f;
      a.damage = 5.0f;
    });
  }
};

TEST_F(Enemies, TheDieEventIsRaisedOnceAndTheBodyStopsTakingHits) {
  GameObject& e = enemy("Enemy", {0, 0, 10}, 50);
  e.add<eng::RadarBlip>();
  eng::EnemyAI& brain = ai(e, 1.0f);
  zone(e, "Body").applyDamage(shot(30, {0, 1.6f, 0}));
  EXPECT_EQ(counter->deaths, 0);
  zone(e, "Body").applyDamage(shot(30, {0, 1.6f, 0}));
  zone(e, "Head").applyDamage(shot(30, {0, 1.6f, 0}));
  EXPECT_EQ(counter->deaths, 1);
  EXPECT_TRUE(health(e).dead());
  EXPECT_FALSE(brain.enabled());
  EXPECT_FALSE(e.get<eng::RadarBlip>()->enabled());
  eng::RaycastHit hit;
  EXPECT_FALSE(eng::PhysicsWorld::of(engine).raycast({{0, 1.6f, 0}, {0, 0, 1}}, hit, 50, eng::layerBit(eng::layers::Enemy)));
}

TEST_F(Enemies, FireAtIntervalsOncePlayerIsInSightAndFacing) {
  GameObject& e = enemy("Enemy", {0, 0, 20});
  e.transform().localRotation = glm::quat(1, 0, 0, 0);  // facing away: it must turn first
  eng::EnemyAI& brain = ai(e, 1.0f);
  frames(60 * 5);
  EXPECT_TRUE(brain.seesTarget());
  // Turning 180 degrees at 180 per second, then one shot a second.
  EXPECT_GE(brain.shotsFired(), 3);
  EXPECT_LE(brain.shotsFired(), 5);
  EXPECT_FLOAT_EQ(shooter->hitPoints, 100.0f - 5.0f * brain.shotsFired());
  const glm::vec3 facing = e.transform().forward();
  EXPECT_LT(facing.z, -0.97f);
}

TEST_F(Enemies, WallsRangeAndDeathKeepThemFromShooting) {
  GameObject& behindWall = enemy("BehindWall", {0, 0, 20});
  GameObject& wall = engine.create("Wall");
  wall.transform().localPosition = {0, 1.5f, 10};
  wall.addWith<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {6, 3, 0.5f}; });
  GameObject& farAway = enemy("FarAway", {50, 0, 0});
  eng::EnemyAI& blocked = ai(behindWall, 1.0f);
  eng::EnemyAI& far = ai(farAway, 1.0f, 30.0f);
  frames(60 * 3);
  EXPECT_EQ(blocked.shotsFired(), 0);
  EXPECT_EQ(far.shotsFired(), 0);

  engine.destroy(&wall);
  frames(60 * 3);
  EXPECT_GT(blocked.shotsFired(), 0);

  shooter->invulnerable = false;
  shooter->applyDamage(1000);
  const int shots = blocked.shotsFired();
  frames(60 * 3);
  EXPECT_EQ(blocked.shotsFired(), shots);
}

TEST_F(Enemies, HitChanceIsDrawnFromTheEnginesGeneratorSoRunsRepeat) {
  auto run = [](std::uint64_t seed) {
    eng::Engine engine(seed);
    GameObject& ground = engine.create("Ground");
    ground.addWith<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {100, 1, 100}; });
    ground.transform().localPosition = {0, -0.5f, 0};
    GameObject& p = engine.create("Player");
    auto& player = p.add<eng::ShooterPlayer>();
    player.invulnerable = false;
    GameObject& e = engine.create("Enemy");
    e.transform().localPosition = {0, 0, 10};
    e.transform().localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    auto& brain = e.addWith<eng::EnemyAI>([](eng::EnemyAI& a) {
      a.hitChance = 0.3f;
      a.fireInterval = 0.5f;
      a.damage = 0.1f;
    });
    for (int i = 0; i < 60 * 100; ++i) engine.step(1.0 / 60);
    return std::pair{brain.shotsFired(), brain.hits()};
  };
  const auto a = run(7), b = run(7);
  EXPECT_EQ(a, b);
  EXPECT_GT(a.first, 150);
  EXPECT_NEAR(static_cast<double>(a.second) / a.first, 0.3, 0.1);
}

TEST_F(Enemies, PatrolBetweenTheirPointsUntilTheyNoticeThePlayer) {
  GameObject& e = enemy("Walker", {-20, 0, 40});
  eng::EnemyAI& brain = e.addWith<eng::EnemyAI>([](eng::EnemyAI& a) {
    a.sightRange = 10.0f;
    a.walkSpeed = 2.0f;
    a.patrolPoints = {{-20, 0, 40}, {-20, 0, 30}};
  });
  frames(60 * 3);  // walks towards the second point, 2 units a second after turning round
  EXPECT_LT(e.transform().position().z, 36.0f);
  EXPECT_GT(e.transform().position().z, 30.0f);
  // The body's collider went with it.
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::PhysicsWorld::of(engine).raycast({{-25, 0.9f, e.transform().position().z}, {1, 0, 0}}, hit));
  EXPECT_EQ(hit.object()->name(), "Body");
  EXPECT_FALSE(brain.seesTarget());
}

}  // namespace
}  // namespace shooter_test
