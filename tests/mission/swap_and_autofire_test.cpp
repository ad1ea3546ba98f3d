// The weapon swap and its log lines, and auto-fire on fighter aircraft.
#include <gtest/gtest.h>

#include "mission/Autofire.h"
#include "mission/ChangeWeapons.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Collider.h"

namespace {

// Runs the weapon swap and the auto-fire each in a small scene on its own engine, with the
// component's references set by hand. Swap sends button presses or calls the component directly,
// then reads the inventory's slot; AutoFire turns a camera towards boxes and reads the fire flag.
// Both also compare the captured log, and input takes effect only once the engine steps.
class Swap : public ::testing::Test {
 protected:
  eng::Engine engine;
  eng::WeaponInventory* inventory = nullptr;
  game::ChangeWeapons* swap = nullptr;
  void SetUp() override {
    eng::GameObject& o = engine.create("Weapons");
    inventory = &o.add<eng::WeaponInventory>();
    for (int slot : {1, 2, 5, 7}) inventory->weapons[slot] = eng::Weapon{"W" + std::to_string(slot)};
    swap = &o.add<game::ChangeWeapons>();
    swap->_WeaponInventory = eng::Ref<eng::WeaponInventory>(inventory);
  }
  void pressNextWeapon() {
    // Pressed and released before the step, so the press must still count although the button is
    // already up when the frame runs.
    eng::VirtualInput::of(engine).setButton("Next Weapon", true);
    eng::VirtualInput::of(engine).setButton("Next Weapon", false);
    engine.step(1.0 / 60);
  }
};

TEST_F(Swap, NextWeaponAlternatesStartingWithTheSecond) {
  swap->weapon_1 = 5;
  swap->weapon_2 = 1;
  eng::LogCapture log(engine.log());
  pressNextWeapon();
  EXPECT_EQ(inventory->currentSlot(), 1);
  pressNextWeapon();
  EXPECT_EQ(inventory->currentSlot(), 5);
  pressNextWeapon();
  engine.step(1.0 / 60);  // held or not, nothing more without a new press
  // Four steps but three presses give three lines, each holding the chosen slot and the field it
  // came from.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"1___weapon_2", "5___weapon_1", "1___weapon_2"}));
}

TEST_F(Swap, EqualWeaponsReselectTheSameAndOtherStatesDoNothing) {
  swap->weapon_1 = swap->weapon_2 = 7;
  eng::LogCapture log(engine.log());
  swap->ChangeWeapon();
  swap->ChangeWeapon();
  EXPECT_EQ(inventory->currentSlot(), 7);
  // With both fields at 7 the slot cannot show the alternation; only the field names in the log
  // do.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"7___weapon_2", "7___weapon_1"}));
}

class AutoFire : public ::testing::Test {
 protected:
  eng::Engine engine;
  eng::InputState* input = nullptr;
  eng::GameObject* cam = nullptr;
  void SetUp() override {
    eng::GameObject& player = engine.create("Player");
    input = &player.add<eng::InputState>();
    cam = &engine.create("Camera", &player);
    cam->add<eng::Camera>();
    // The setup reads input, so the InputState has to be added first.
    cam->addWith<game::Autofire>([&](game::Autofire& a) { a._InputState = eng::Ref<eng::InputState>(input); });
  }
  void target(const char* name, const char* tag, glm::vec3 at) {
    eng::GameObject& o = engine.create(name);
    o.setTag(tag);
    o.transform().localPosition = at;
    // Two units a side: a box centred at z 20 spans 19 to 21.
    o.addWith<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {2, 2, 2}; });
  }
  void face(glm::vec3 dir) {
    cam->transform().setRotation(eng::lookRotation(dir));
    engine.step(1.0 / 60);
  }
};

TEST_F(AutoFire, FiresOnAnObjectNamedFighterInterceptorOnly) {
  target("FighterInterceptor", "FighterInterceptor", {0, 0, 20});
  target("Soldier", "Flesh", {20, 0, 0});
  eng::LogCapture log(engine.log());
  face({0, 0, 1});
  EXPECT_TRUE(input->firePress);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"true"}));
  // Cleared between looks so that each comparison sees one look's lines only.
  log.clear();
  face({1, 0, 0});  // tagged flesh but not the fighter: no fire
  // The same InputState was pressed by the look before, so looking away has to release it.
  EXPECT_FALSE(input->firePress);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"I'm looking at nothing!"}));
  log.clear();
  face({0, 1, 0});  // open sky: nothing at all
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(input->firePress);
}

}  // namespace
