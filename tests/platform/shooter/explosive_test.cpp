// The explosive fuse: enabled, it waits its fuse time and detonates; enemies
// in the radius take damage through their nearest part, less with distance,
// and explosions never count as head shots. Also the grenade throw.
#include "ShooterFixture.h"

#include "platform/input/VirtualInput.h"
#include "platform/shooter/ExplosiveFuse.h"
#include "platform/shooter/Grenades.h"

namespace shooter_test {
namespace {

class Explosives : public ShooterWorld {
 protected:
  eng::ExplosiveFuse& bomb(glm::vec3 at, bool enabled) {
    GameObject& o = engine.create("Bomb");
    o.transform().localPosition = at;
    return o.addWith<eng::ExplosiveFuse>([&](eng::ExplosiveFuse& f) {
      f.fuseTime = 1.0f;
      f.radius = 5.0f;
      f.damage = 100.0f;
      f.thrower = eng::Ref<eng::ShooterPlayer>(shooter);
      f.setEnabled(enabled);
    });
  }
};

TEST_F(Explosives, DetonatesAfterItsFuseTimeOnceEnabled) {
  eng::ExplosiveFuse& fuse = bomb({0, 0, 30}, false);
  frames(120);
  EXPECT_FALSE(fuse.exploded());
  fuse.setEnabled(true);
  int frame = 0;
  for (int f = 1; f <= 90 && !frame; ++f) {
    frames(1);
    if (fuse.exploded()) frame = f;
  }
  EXPECT_EQ(frame, 60);
  frames(30);  // the flash is over and the projectile is gone
  EXPECT_EQ(engine.findPath("Bomb"), nullptr);
}

TEST_F(Explosives, ACopyOfABurningFuseBurnsFromItsOwnStart) {
  eng::ExplosiveFuse& fuse = bomb({0, 0, 30}, true);
  frames(30);
  eng::ExplosiveFuse& copy = *engine.instantiate(fuse.object()).get<eng::ExplosiveFuse>();
  frames(30);
  EXPECT_TRUE(fuse.exploded());
  EXPECT_FALSE(copy.exploded());
  frames(30);
  EXPECT_TRUE(copy.exploded());
}

TEST_F(Explosives, AreaDamageFallsOffAndReachesEachEnemyOnceThroughItsNearestPart) {
  GameObject& close = enemy("Close", {0, 0, 30.5f}, 500);
  GameObject& edge = enemy("Edge", {4, 0, 30}, 500);
  GameObject& outside = enemy("Outside", {0, 0, 40}, 500);
  const glm::vec3 centre{0, 2.0f, 30.5f};
  eng::ExplosiveFuse& fuse = bomb(centre, true);
  fuse.Detonate();
  fuse.Detonate();  // a second call does nothing
  // "Close": its head (radius 0.15, 0.35 below the blast) is nearer than its
  // body capsule, and takes the head's multiplier of 3.
  EXPECT_NEAR(health(close).hitPoints, 500 - 100 * (1 - 0.2f / 5) * 3, 0.5f);
  // "Edge": the top of its body capsule (radius 0.3) is its nearest part.
  const float bodyDistance = glm::length(glm::vec3(4, 1.4f, 30) - centre) - 0.3f;
  EXPECT_NEAR(health(edge).hitPoints, 500 - 100 * (1 - bodyDistance / 5), 0.5f);
  EXPECT_FLOAT_EQ(health(outside).hitPoints, 500);
  EXPECT_EQ(shooter->headShots(), 0);
}

TEST_F(Explosives, ThePlayerIsHurtUnlessTheBlastIsMadeHarmlessToHim) {
  eng::ExplosiveFuse& near = bomb({1, 1, 0}, true);
  near.Detonate();
  const float afterFirst = shooter->hitPoints;
  EXPECT_LT(afterFirst, 100);
  eng::ExplosiveFuse& harmless = bomb({1, 1, 0}, false);
  harmless.hurtsPlayer = false;
  harmless.Detonate();
  EXPECT_FLOAT_EQ(shooter->hitPoints, afterFirst);
}

TEST_F(Explosives, ThrowGrenadeThrowsOneThatLandsAndExplodes) {
  eng::GrenadeThrower& thrower = view->addWith<eng::GrenadeThrower>([&](eng::GrenadeThrower& g) {
    g.owner = eng::Ref<eng::ShooterPlayer>(shooter);
    g.fuseTime = 2.0f;
  });
  GameObject& target = enemy("Target", {0, 0, 7}, 100);
  view->transform().localRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));  // looking down
  frames(1);
  eng::VirtualInput::of(engine).setButton("Throw Grenade", true);
  frames(1);
  eng::VirtualInput::of(engine).setButton("Throw Grenade", false);
  EXPECT_EQ(thrower.thrown(), 1);
  frames(1);
  GameObject* grenade = engine.findPath("Grenade");
  ASSERT_NE(grenade, nullptr);
  frames(60);
  EXPECT_NEAR(grenade->transform().position().y, 0.08f, 0.05f);  // on the ground
  EXPECT_TRUE(grenade->get<eng::Projectile>()->resting());
  frames(60);
  EXPECT_LT(health(target).hitPoints, 100);
  EXPECT_EQ(thrower.thrown(), 1);
}

}  // namespace
}  // namespace shooter_test
