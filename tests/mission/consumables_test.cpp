// The grenade and medkit buttons: gating each frame, a press with its stock
// and healing, and the four-second lock in game time.
#include <gtest/gtest.h>

#include "mission/My_G_M_Helper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/store/SaveStore.h"

namespace {

using game::My_G_M_Helper;

// Builds a small scene with a player, a button and its count label, then drives the helper by
// whole frames or direct presses. A test calls build() first, since the pointers are null until
// then. The results are read from the store, the label text, the player's health and the button's
// state.
class Consumables : public ::testing::Test {
 protected:
  // Declared before the engine and so destroyed after it, because the engine is given this store
  // in build().
  eng::SaveStore store{":memory:"};
  eng::Engine engine;
  eng::ShooterPlayer* player = nullptr;
  eng::ui::Button* button = nullptr;
  eng::ui::Image* image = nullptr;
  eng::ui::Text* count = nullptr;
  My_G_M_Helper* helper = nullptr;

  // Saves both stocks before the helper exists, so its first read finds them. The helper sits on
  // the label, a child of the object whose Button and Image it switches.
  void build(bool grenade, int grenades, int medkits, float health = 100) {
    store.setInt("wAmmo12", grenades);
    store.setInt("wAmmo13", medkits);
    engine.provide(store);
    eng::Engine::Batch batch(engine);
    player = &engine.create("Player").add<eng::ShooterPlayer>();
    player->hitPoints = health;
    eng::GameObject& b = engine.create("Button");
    image = &b.add<eng::ui::Image>();
    button = &b.add<eng::ui::Button>();
    eng::GameObject& label = engine.create("Count", &b);
    count = &label.add<eng::ui::Text>();
    helper = &label.add<My_G_M_Helper>();
    helper->isGrenade = grenade;
    helper->isMedikit = !grenade;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
  }
  // A usable button needs both flags: it reacts to presses and its image receives touches.
  bool enabled() const { return button->interactable && image->raycastTarget; }
};

struct GateCase {
  const char* name;
  bool grenade;
  int stock;
  float health;
  bool enabled;
};

class Gating : public Consumables, public ::testing::WithParamInterface<GateCase> {};

TEST_P(Gating, TheButtonIsOnOnlyWhenThereIsSomethingToUse) {
  const GateCase& c = GetParam();
  // The other consumable gets a stock of 5, a number no case uses, so reading the wrong key would
  // show up in the label.
  build(c.grenade, c.grenade ? c.stock : 5, c.grenade ? 5 : c.stock, c.health);
  frames(2);
  EXPECT_EQ(enabled(), c.enabled);
  EXPECT_EQ(count->text, std::to_string(c.stock));
}

// The medkit gate lies between 99.05 and 99.1 health, while grenades ignore health.
INSTANTIATE_TEST_SUITE_P(
    Table, Gating,
    ::testing::Values(GateCase{"no_grenades", true, 0, 50, false}, GateCase{"grenades", true, 2, 100, true},
                      GateCase{"no_medkits", false, 0, 50, false}, GateCase{"medkit_at_full_health", false, 1, 100, false},
                      GateCase{"medkit_at_99_1", false, 1, 99.1f, false}, GateCase{"medkit_at_99_05", false, 1, 99.05f, true},
                      GateCase{"medkit_when_hurt", false, 1, 40, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Consumables, AMedkitHealsToFullAndIsUsedUp) {
  build(false, 3, 2, 40);
  frames(1);
  // Capturing starts after the first frame, so the exact comparison sees the press's own lines.
  eng::LogCapture log(engine.log());
  helper->UseAmmo();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Running Medikit", "Running Inside Medikit"}));
  EXPECT_FLOAT_EQ(player->hitPoints, 100);
  EXPECT_EQ(store.getInt("wAmmo13", -1), 1);
  EXPECT_EQ(store.getInt("wAmmo12", -1), 3);
  EXPECT_EQ(count->text, "1");
}

// The press has a stricter health limit than the gate: at 99.05 the button is on, yet the inner
// log line, the healing and the stock change are all absent.
TEST_F(Consumables, AMedkitPressJustBelowTheGateUsesNothingButStillLocks) {
  build(false, 1, 2, 99.05f);
  frames(1);
  ASSERT_TRUE(enabled());
  eng::LogCapture log(engine.log());
  helper->UseAmmo();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Running Medikit"}));
  EXPECT_FLOAT_EQ(player->hitPoints, 99.05f);
  EXPECT_EQ(store.getInt("wAmmo13", -1), 2);
  EXPECT_TRUE(helper->locked());
  EXPECT_FALSE(enabled());
}

// The press must read the store again: working from the 2 grenades and 1 medkit of the first frame
// would overwrite the newer 5 and 4.
TEST_F(Consumables, APressStartsFromTheStoredStockAndWritesBothKeys) {
  build(true, 2, 1);
  frames(1);
  store.setInt("wAmmo12", 5);  // bought meanwhile elsewhere
  store.setInt("wAmmo13", 4);
  helper->UseAmmo();
  EXPECT_EQ(store.getInt("wAmmo12", -1), 4);
  EXPECT_EQ(store.getInt("wAmmo13", -1), 4);
  EXPECT_EQ(count->text, "4");
}

TEST_F(Consumables, EveryPressLocksTheButtonForFourSecondsOfGameTime) {
  build(true, 3, 3);
  frames(1);
  helper->UseAmmo();
  int enabledAt = 0;
  for (int f = 1; f <= 300 && !enabledAt; ++f) {
    frames(1);
    if (enabled()) enabledAt = f;
  }
  EXPECT_EQ(enabledAt, 240);  // the frame whose game time reaches 4 s after the press
  EXPECT_FALSE(helper->locked());

  helper->UseAmmo();
  frames(60);
  engine.time().timeScale = 0;  // paused: the lock does not run down
  frames(600);
  EXPECT_TRUE(helper->locked());
  engine.time().timeScale = 1;
  // With the 60 frames before the pause this makes 241 frames of running time, one more than the
  // 240 the lock needs.
  frames(181);
  EXPECT_FALSE(helper->locked());
  EXPECT_TRUE(enabled());
}

TEST_F(Consumables, TheLastGrenadeLeavesTheButtonOffAfterTheLock) {
  build(true, 1, 0);
  frames(1);
  helper->UseAmmo();
  EXPECT_EQ(store.getInt("wAmmo12", -1), 0);
  // Five seconds outlast the lock, so it is the empty stock that keeps the button off.
  frames(300);
  EXPECT_FALSE(enabled());
  EXPECT_EQ(count->text, "0");
}

}  // namespace
