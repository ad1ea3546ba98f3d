// The level set-up: the weapon-slot arithmetic and its log lines, the swap
// pairs, sky and snow by mission, kills counted to the enemy total, the end
// of a scripted objective, the rating dialog's parity rule and the controls.
#include "GameplayFixture.h"

#include "mission/ChangeWeapons.h"
#include "mission/MissionEnd.h"
#include "mission/SmoothMouseLook.h"
#include "platform/input/TouchControls.h"
#include "platform/input/VirtualInput.h"
#include "platform/kits/RadarBlip.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/WeaponInventory.h"
#include "platform/ui/PointerInput.h"

namespace mission_test {
namespace {

struct SlotCase {
  const char* name;
  int mission;
  int equiped;    // -1: not saved
  int equipment;  // -1: not saved
  const char* logs[3];
  int slot, weapon1, weapon2;
};

class WeaponSlots : public Gameplay, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(WeaponSlots, TheArmorysChoiceStartsInItsSlotWithItsSwapPartner) {
  const SlotCase& c = GetParam();
  if (c.equiped >= 0) store().setInt("Equiped", c.equiped);
  if (c.equipment >= 0) store().setInt("Equipment", c.equipment);
  startMission(c.mission);
  for (const char* line : c.logs) EXPECT_TRUE(log->contains(line)) << line;
  eng::WeaponInventory& inventory = *engine().findObjectOfType<eng::WeaponInventory>();
  EXPECT_EQ(inventory.currentSlot(), c.slot);
  EXPECT_TRUE(inventory.ready());
  game::ChangeWeapons& swap = *engine().findObjectOfType<game::ChangeWeapons>();
  EXPECT_EQ(swap.weapon_1, c.weapon1);
  EXPECT_EQ(swap.weapon_2, c.weapon2);

  // The swap goes to weapon 2 first, then back, with its log lines.
  log->clear();
  swap.ChangeWeapon();
  EXPECT_EQ(inventory.currentSlot(), c.weapon2);
  EXPECT_TRUE(log->contains(std::to_string(c.weapon2) + "___weapon_2"));
  swap.ChangeWeapon();
  EXPECT_EQ(inventory.currentSlot(), c.weapon1);
  EXPECT_TRUE(log->contains(std::to_string(c.weapon1) + "___weapon_1"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WeaponSlots,
    ::testing::Values(
        SlotCase{"fresh_store", 1, -1, -1, {"Equiped Weapon__0", "Equipment__0", "Equiped Weapon After__2"}, 2, 2, 1},
        SlotCase{"equipped_3", 1, 3, 1, {"Equiped Weapon__3", "Equipment__1", "Equiped Weapon After__5"}, 5, 5, 1},
        SlotCase{"equipment_0_takes_one_slot_less", 1, 3, 0,
                 {"Equiped Weapon__3", "Equipment__0", "Equiped Weapon After__4"}, 4, 4, 1},
        SlotCase{"last_armory_weapon", 2, 7, 1, {"Equiped Weapon__7", "Equipment__1", "Equiped Weapon After__9"}, 9, 9, 1},
        SlotCase{"sniper_mission_equipped_3", 7, 3, 1,
                 {"Equiped Weapon__3", "Equipment__1", "Equiped Weapon After__5"}, 13, 7, 5},
        SlotCase{"sniper_mission_fresh_store", 14, -1, -1,
                 {"Equiped Weapon__0", "Equipment__0", "Equiped Weapon After__2"}, 13, 7, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// One weapon table: for every armory index, the weapon bought and equipped
// in the armory is the one in the player's hands in the next mission, by
// name and figures; its swap partner is the table's, and a sniper mission
// starts with the table's sniper rifle.
TEST_F(Gameplay, EveryArmoryWeaponBoughtIsTheOneCarriedIntoTheMission) {
  const content::Armory& table = game->content().armory;
  auto press = [&](const std::string& path) {
    auto* b = at(path).get<eng::ui::Button>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->press()) << path;
  };
  auto expectInHand = [&](const std::string& name, const content::WeaponFigures& f) {
    const eng::Weapon* w = engine().findObjectOfType<eng::WeaponInventory>()->current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->name, name);
    EXPECT_EQ(w->damage, f.damage) << name;
    EXPECT_EQ(w->fireInterval, f.fireInterval) << name;
    EXPECT_EQ(w->range, f.range) << name;
    EXPECT_EQ(w->recoil, f.recoil) << name;
  };
  store().setInt("gdpr", 1);
  for (std::size_t i = 0; i < table.weapons.size(); ++i) {
    const content::Weapon& bought = table.weapons[i];
    SCOPED_TRACE(bought.name);
    store().setInt("TotalCoins", bought.price);
    engine().loadScene("Main");
    frames(3);
    press("Canvas/MainScreen/Play");
    frames(7);
    // The carousel opens on the weapon equipped last.
    for (std::size_t step = 0; step < table.weapons.size(); ++step)
      if (text("Canvas/WeaponsScreen/Info/Name") != bought.name) press("Canvas/WeaponsScreen/Next");
    EXPECT_EQ(text("Canvas/WeaponsScreen/Info/Name"), bought.name);
    if (bought.price > 0) press("Canvas/WeaponsScreen/Buy");
    if (i == 0 && bought.price == 0) press("Canvas/WeaponsScreen/Equip");
    EXPECT_EQ(store().getInt("Equiped", -1), static_cast<int>(i));
    press("Canvas/WeaponsScreen/Play");

    startMission(1);
    expectInHand(bought.name, bought.figures);
    engine().findObjectOfType<game::ChangeWeapons>()->ChangeWeapon();
    expectInHand(table.swapPartner.name, table.swapPartner.figures);
  }
  const int sniperMission = 7;
  ASSERT_TRUE(game->content().missions.mission(sniperMission).sniper);
  startMission(sniperMission);
  expectInHand(table.weapons[table.sniperRifle].name, table.weapons[table.sniperRifle].figures);
}

TEST_F(Gameplay, AnEquippedWeaponBeyondTheArmoryKeepsAWeaponInHand) {
  store().setInt("Equiped", 40);
  startMission(1);
  EXPECT_TRUE(log->contains("No weapon in slot 42; keeping the weapon in hand"));
  EXPECT_GE(engine().findObjectOfType<eng::WeaponInventory>()->currentSlot(), 1);
}

// The sky, fog and air come from the mission's terrain: snow falls on the
// snow fields, dust drifts over gravel, the lake's mud has still air.
TEST_F(Gameplay, EachMissionHasTheSkyFogAndAirOfItsTerrain) {
  const auto& looks = game->content().looks;
  for (int mission : {2, 5, 6}) {
    startMission(mission);
    const std::string& terrain = game->content().missions.mission(mission).terrain;
    const content::Terrain& t = looks.terrain(terrain);
    const eng::RenderSettings& sky = engine().renderSettings();
    EXPECT_EQ(sky.skyName, t.pattern) << mission;
    EXPECT_EQ(sky.skyColor, glm::vec4(t.sky.horizon[0], t.sky.horizon[1], t.sky.horizon[2], 1)) << mission;
    EXPECT_TRUE(sky.fog);
    EXPECT_FLOAT_EQ(sky.fogEnd, t.fogEnd) << mission;
    eng::GameObject* air = level().object().find("Air");
    EXPECT_EQ(air != nullptr, t.air != "none") << mission;
  }
}

TEST_F(Gameplay, TheMissionCompletesOnTheKillThatReachesTheTotal) {
  store().setInt("KillsStat", 10);
  startMission(1);  // five enemies
  ASSERT_EQ(level().numberOfEnemies, 5);
  EXPECT_EQ(store().getInt("enemies", 0), 5);
  for (int i = 0; i < 4; ++i) level().EnemyDied();
  EXPECT_EQ(store().getInt("LevelComplete", -1), 0);
  level().EnemyDied();
  EXPECT_EQ(store().getInt("LevelComplete", -1), 1);
  EXPECT_EQ(game::MissionEnd::kills, 5);
  EXPECT_FALSE(shown("ControlCanvas"));
  seconds(1.1);
  EXPECT_TRUE(shown("MissionCanvas/CompletePanel"));
  game::MissionEnd::kills = 99;
  level().EnemyDied();  // a sixth: only the counters move
  EXPECT_EQ(game::MissionEnd::kills, 99);
  EXPECT_EQ(level().kills(), 6);
  EXPECT_EQ(store().getInt("KillsStat", 0), 16);
  level().AddEnemyKills();
  EXPECT_EQ(store().getInt("KillsStat", 0), 17);
}

TEST_F(Gameplay, EndMissionCompletesWithTheKillsSoFar) {
  startMission(3);
  log->clear();
  at("Level_3/Enemies/Enemy_1").sendMessageUpwards("EndMission");
  EXPECT_EQ(game::MissionEnd::kills, 0);
  EXPECT_TRUE(log->contains("Level Completed"));
  seconds(0.95);
  EXPECT_FALSE(shown("MissionCanvas/CompletePanel"));
  seconds(0.1);
  EXPECT_TRUE(shown("MissionCanvas/CompletePanel"));
  EXPECT_EQ(text("MissionCanvas/CompletePanel/TotalKills"), "0");
}

TEST_F(Gameplay, RealShotsFromTheViewKillAnEnemyAndCountTowardsTheTotal) {
  startMission(1);
  player().invulnerable = true;
  eng::EnemyHealth& target = *livingEnemies()[0];
  target.object().get<eng::EnemyAI>()->setEnabled(false);  // it would run for cover from the first hit
  eng::GameObject& view = at("Player/MainCamera");
  // Stand close, look at the target's body and hold the fire control.
  const glm::vec3 body = target.object().find("Body")->transform().position();
  player().transform().setPosition(body + glm::vec3(0, -1.1f, -4));
  frames(1);
  const glm::vec3 eye = view.transform().position();
  view.transform().setRotation(eng::lookRotation(body - eye));
  auto& look = *view.get<game::SmoothMouseLook>();
  look.setEnabled(false);  // hold the aim still
  eng::VirtualInput::of(engine()).setButton("Fire", true);
  seconds(2);
  eng::VirtualInput::of(engine()).setButton("Fire", false);
  EXPECT_TRUE(target.dead());
  EXPECT_EQ(level().kills(), 1);
  EXPECT_EQ(store().getInt("KillsStat", 0), 1);
}

TEST_F(Gameplay, ControlsStayHiddenUntilTheLevelShowsThem) {
  // Mission 0 has no script: its plain starter shows the controls a second after the level starts.
  store().setInt("LevelNumber", 0);
  engine().loadScene("Gameplay");
  frames(3);
  for (const char* path : {"FpsCanvas/Consumables", "FpsCanvas/Pause", "FpsCanvas/Stats", "ControlCanvas",
                           "FpsCanvas/Minimap", "Player"})
    EXPECT_FALSE(shown(path)) << path;
  EXPECT_TRUE(shown("FpsCanvas/Hud"));
  std::vector<eng::RadarBlip*> blips;
  level().object().getAllInChildren<eng::RadarBlip>(blips);
  ASSERT_FALSE(blips.empty());
  for (auto* b : blips) EXPECT_FALSE(b->enabled());
  seconds(1.0);  // the level has started: the player is there, the controls not yet
  EXPECT_TRUE(shown("Player"));
  EXPECT_FALSE(shown("ControlCanvas"));
  seconds(1.0);
  for (const char* path : {"FpsCanvas/Consumables", "FpsCanvas/Pause", "FpsCanvas/Stats", "ControlCanvas",
                           "FpsCanvas/Minimap"})
    EXPECT_TRUE(shown(path)) << path;
  for (auto* b : blips) EXPECT_TRUE(b->enabled());
  level().DisableControls();
  EXPECT_FALSE(shown("ControlCanvas"));
  EXPECT_FALSE(blips[0]->enabled());
}

TEST_F(Gameplay, LevelCompleteReleasesEveryOnScreenButton) {
  startMission(1);
  eng::VirtualInput& input = eng::VirtualInput::of(engine());
  eng::TouchButton& fire = *at("ControlCanvas/Fire").get<eng::TouchButton>();
  ASSERT_TRUE(fire.press());
  frames(1);
  EXPECT_TRUE(input.getButton("Fire"));
  manager().LevelComplete(2);
  frames(1);
  EXPECT_FALSE(input.getButton("Fire"));
  EXPECT_FALSE(fire.pressed());
}

// Panels a player must read are drawn above the intro's fades: paused in
// the second after Skip, while the fade-in still darkens the view (and,
// with game time stopped, stays dark), the pause panel used to lie under it.
TEST_F(Gameplay, ThePausePanelIsDrawnAboveTheIntrosFade) {
  store().setInt("LevelNumber", 1);
  engine().loadScene("Gameplay");
  seconds(2.0);
  ASSERT_TRUE(at("Level_1/IntroCanvas/Skip").get<eng::ui::Button>()->press());
  frames(2);
  ASSERT_TRUE(shown("Level_1/IntroCanvas/FadeIn"));
  ASSERT_TRUE(at("FpsCanvas/Pause/PauseButton").get<eng::ui::Button>()->press());
  frames(1);
  ASSERT_TRUE(shown("MissionCanvas/PausePanel"));
  // The window's drawing order: canvases by sort order, then their objects in hierarchy order.
  std::vector<std::string> drawn;
  for (const eng::ui::Canvas* c : eng::ui::canvasesInDrawOrder(engine()))
    eng::ui::forEachUiObject(*c, [&](eng::GameObject& o) { drawn.push_back(o.path()); });
  auto place = [&](const std::string& path) {
    return std::find(drawn.begin(), drawn.end(), path) - drawn.begin();
  };
  ASSERT_LT(place("Level_1/IntroCanvas/FadeIn"), static_cast<long>(drawn.size()));
  EXPECT_GT(place("MissionCanvas/PausePanel"), place("Level_1/IntroCanvas/FadeIn"));
}

}  // namespace
}  // namespace mission_test
