// Weapon selection as a timed sequence with a draw time, firing while the
// fire flag is set at the weapon's interval, hits along the camera's ray
// through the middle of the view, and recoil handed to the view.
#include "ShooterFixture.h"

#include "platform/core/Log.h"
#include "platform/shooter/LookControl.h"

namespace shooter_test {
namespace {

// Starts selections the way the game does: as sequences of its own.
class Selector : public eng::Behaviour<Selector> {
 public:
  eng::Ref<eng::WeaponInventory> inventory;
  void select(int slot) { startSequence(inventory->selectWeapon(slot, false, false)); }
};

class Weapons : public ShooterWorld {
 protected:
  Selector* selector = nullptr;
  void SetUp() override {
    ShooterWorld::SetUp();
    selector = &engine.create("Level").add<Selector>();
    selector->inventory = eng::Ref<eng::WeaponInventory>(weapons);
  }
};

TEST_F(Weapons, ASelectedWeaponIsInHandAtOnceAndFiresOnlyOnceDrawn) {
  selector->select(2);
  EXPECT_EQ(weapons->currentSlot(), 2);
  EXPECT_EQ(weapons->current()->name, "Rifle");
  input->firePress = true;
  EXPECT_FALSE(weapons->fire());
  // Draw time 0.5 s: ready in the frame whose game time reaches 0.5 s (frame 30).
  int readyFrame = 0;
  for (int f = 1; f <= 40 && !readyFrame; ++f) {
    frames(1);
    if (weapons->ready()) readyFrame = f;
  }
  EXPECT_EQ(readyFrame, 30);
}

TEST_F(Weapons, AnEmptySlotKeepsTheWeaponInHandAndSaysSo) {
  eng::LogCapture log(engine.log());
  selector->select(5);
  selector->select(9);
  EXPECT_EQ(weapons->currentSlot(), 5);
  EXPECT_TRUE(log.contains("No weapon in slot 9; keeping the weapon in hand"));
}

TEST_F(Weapons, ALaterSelectionWinsOverOneStillBeingDrawn) {
  selector->select(2);
  frames(10);
  selector->select(5);
  frames(25);  // the first draw would have ended here
  EXPECT_FALSE(weapons->ready());
  frames(10);
  EXPECT_TRUE(weapons->ready());
  EXPECT_EQ(weapons->currentSlot(), 5);
}

TEST_F(Weapons, HoldingFireShootsAtTheWeaponsIntervalAndHitsWhatTheViewCentreIsOn) {
  GameObject& e = enemy("Enemy", {0, 0, 10}, 1000.0f);
  aimAt(zone(e, "Body").transform().position());
  ViewKick& kick = view->add<ViewKick>();
  weapons->look = eng::Ref<eng::LookControl>(&kick);
  selector->select(2);
  frames(30);
  ASSERT_TRUE(weapons->ready());
  // The input state reads the fire control afresh each frame; a component
  // after it on the player holds the flag for one second.
  class HoldFire : public eng::Behaviour<HoldFire> {
   public:
    eng::Ref<eng::InputState> input;
    void update() override { input->firePress = true; }
  };
  player->add<HoldFire>().input = eng::Ref<eng::InputState>(input);
  const int before = weapons->shotsFired();
  frames(60);
  // 0.25 s apart over one second: shots at 0, 0.25, 0.5 and 0.75 s.
  EXPECT_EQ(weapons->shotsFired() - before, 4);
  EXPECT_FLOAT_EQ(health(e).hitPoints, 1000.0f - 4 * 40.0f);
  EXPECT_FLOAT_EQ(kick.recoilY, 4.0f);
}

TEST_F(Weapons, ShotsStopAtTheWeaponsRangeAndAtWallsAndDoNotFireWhenPausedOrDead) {
  selector->select(5);  // range 20
  frames(31);
  GameObject& far = enemy("Far", {0, 0, 25});
  aimAt(zone(far, "Body").transform().position());
  ASSERT_TRUE(weapons->fire());
  EXPECT_FLOAT_EQ(health(far).hitPoints, 100.0f);

  frames(61);
  GameObject& near = enemy("Near", {3, 0, 10});
  aimAt(zone(near, "Body").transform().position());
  GameObject& wall = engine.create("Wall");
  wall.transform().localPosition = {1.5f, 1, 5};
  wall.addWith<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {3, 3, 0.2f}; });
  ASSERT_TRUE(weapons->fire());
  EXPECT_FLOAT_EQ(health(near).hitPoints, 100.0f);
  engine.destroy(&wall);

  frames(61);
  engine.time().timeScale = 0.0;
  EXPECT_FALSE(weapons->fire());
  engine.time().timeScale = 1.0;
  shooter->applyDamage(100);
  EXPECT_FALSE(weapons->fire());
}

}  // namespace
}  // namespace shooter_test
