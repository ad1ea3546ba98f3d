// What a shot and a blast leave behind: the player's shot is heard as far as
// its weapon's loudness and its hit is kept for the hit marker (a head, a
// kill); the scene's effects show a flash, a tracer and a
// mark for each shot, each for its own time, reuse the oldest mark when the
// pool is full, and a blast near the player pushes the view.
#include "ShooterFixture.h"

#include <glm/geometric.hpp>

#include "platform/shooter/Battlefield.h"
#include "platform/shooter/ExplosiveFuse.h"
#include "platform/shooter/FightEffects.h"
#include "platform/shooter/LookControl.h"

namespace shooter_test {
namespace {

class ViewKick : public eng::Behaviour<ViewKick, eng::LookControl> {};

class Effects : public ShooterWorld {
 protected:
  eng::FightEffects* fx = nullptr;
  ViewKick* kick = nullptr;
  void SetUp() override {
    ShooterWorld::SetUp();
    eng::Engine::Batch batch(engine);
    kick = &view->add<ViewKick>();
    fx = &engine.create("Effects").addWith<eng::FightEffects>([&](eng::FightEffects& f) {
      f.markCount = 4;
      f.player = eng::Ref<eng::ShooterPlayer>(shooter);
      f.look = eng::Ref<eng::LookControl>(kick);
    });
  }
  void ready() {
    class Selector : public eng::Behaviour<Selector> {};
    Selector& s = player->add<Selector>();
    s.startSequence(weapons->selectWeapon(2));
    frames(31);
    ASSERT_TRUE(weapons->ready());
  }
};

TEST_F(Effects, AShotIsHeardAsFarAsItsWeaponIsLoudAndItsHitIsKeptForTheMarker) {
  GameObject& e = enemy("Enemy", {0, 0, 10}, 100.0f);
  weapons->weapons[2].loudness = 55.0f;
  ready();
  const std::uint64_t heard = eng::Battlefield::of(engine).lastNoise();
  struct Case {
    const char* part;
    bool head, killed;
  };
  // Rifle: 40 a hit; the body takes it as it is, the head (above the body's top) three times.
  for (const Case& c : {Case{"Body", false, false}, Case{"Head", true, true}}) {
    aimAt(zone(e, c.part).transform().position() + glm::vec3(0, c.head ? 0.12f : 0.0f, 0));
    frames(20);
    ASSERT_TRUE(weapons->fire()) << c.part;
    EXPECT_EQ(weapons->lastHit().head, c.head) << c.part;
    EXPECT_EQ(weapons->lastHit().killed, c.killed) << c.part;
    EXPECT_EQ(weapons->lastHitTime(), engine.time().time);
  }
  EXPECT_EQ(weapons->enemyHits(), 2);
  int noises = 0;
  eng::Battlefield::of(engine).noisesAfter(heard, [&](const eng::Noise& n) {
    ++noises;
    EXPECT_TRUE(n.byPlayer);
    EXPECT_EQ(n.reach, 55.0f);
    EXPECT_LT(glm::length(n.at - view->transform().position()), 0.01f);
  });
  EXPECT_EQ(noises, 2);
  // A shot into the sky hits nothing and keeps the last hit as it was.
  view->transform().setRotation(eng::lookRotation({0, 1, 0.01f}));
  frames(20);
  ASSERT_TRUE(weapons->fire());
  EXPECT_TRUE(weapons->lastHit().killed);
  EXPECT_EQ(weapons->enemyHits(), 2);
}

TEST_F(Effects, EachShotFlashesLeavesATracerAndAMarkEachForItsOwnTime) {
  // An enemy's shots, from off to the player's side.
  const glm::vec3 muzzle{20, 1.4f, 0};
  fx->shot(muzzle, {20, 1, 30}, eng::FightEffects::Struck::Surface, {0, 0, -1}, false);
  EXPECT_EQ(fx->flashesShown(), 1);
  EXPECT_EQ(fx->tracersShown(), 1);
  EXPECT_EQ(fx->marksShown(), 1);
  EXPECT_EQ(fx->puffsShown(), 1);
  frames(3);  // the flash is over after three frames
  EXPECT_EQ(fx->flashesShown(), 0);
  EXPECT_EQ(fx->tracersShown(), 1);
  frames(6);  // 30 m at 260 a second: the tracer is there within a ninth of a second
  EXPECT_EQ(fx->tracersShown(), 0);
  frames(60);
  EXPECT_EQ(fx->marksShown(), 1) << "a mark stays";
  // More marks than the pool holds: the oldest gives way.
  for (int i = 0; i < 6; ++i)
    fx->shot(muzzle, {20.0f + static_cast<float>(i), 1, 30}, eng::FightEffects::Struck::Surface, {0, 0, -1}, false);
  EXPECT_EQ(fx->marksShown(), 4);
  // A body gets a puff and no mark; a shot into nothing only a flash and a tracer.
  frames(60 * 16);
  EXPECT_EQ(fx->marksShown(), 0);
  fx->shot(muzzle, {20, 1, 10}, eng::FightEffects::Struck::Body, {0, 0, -1}, false);
  fx->shot(muzzle, {20, 30, 100}, eng::FightEffects::Struck::Nothing, {0, 0, 1}, false);
  EXPECT_EQ(fx->marksShown(), 0);
  EXPECT_EQ(fx->puffsShown(), 1);
  EXPECT_EQ(fx->flashesShown(), 2);
}

TEST_F(Effects, TheKitsShotsAndBlastsReachTheEffectsAndANearBlastPushesTheView) {
  GameObject& e = enemy("Enemy", {0, 0, 10}, 1000.0f);
  ready();
  aimAt(zone(e, "Body").transform().position());
  ASSERT_TRUE(weapons->fire());
  EXPECT_EQ(fx->flashesShown(), 1);
  EXPECT_EQ(fx->puffsShown(), 1) << "a puff on the body";

  GameObject& far = engine.create("FarBomb");
  far.transform().localPosition = {0, 0.2f, 60};
  far.add<eng::ExplosiveFuse>().Detonate();
  EXPECT_EQ(kick->recoilX, 0.0f);
  EXPECT_EQ(kick->recoilY, 0.0f);
  EXPECT_GE(fx->marksShown(), 1) << "its scorch on the ground";
  GameObject& near = engine.create("NearBomb");
  near.transform().localPosition = {3, 0.2f, 3};
  near.add<eng::ExplosiveFuse>().Detonate();
  EXPECT_GT(kick->recoilY, 2.0f);
  EXPECT_NE(kick->recoilX, 0.0f);
  EXPECT_LT(shooter->hitPoints, 100.0f);
  EXPECT_EQ(shooter->lastHurt().kind, eng::DamageKind::Explosion);
  EXPECT_LT(glm::length(shooter->lastHurt().origin - glm::vec3(3, 0.2f, 3)), 1e-4f);
}

}  // namespace
}  // namespace shooter_test
