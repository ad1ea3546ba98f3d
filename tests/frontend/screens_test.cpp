// What the menu's screens do that a script cannot see: sounds, the 3D
// models under overlays, the time scale, colours, icons and the music.
#include <gtest/gtest.h>

#include "MenuGame.h"
#include "frontend/ActiveCp.h"
#include "frontend/SoundsManager.h"
#include "frontend/WeaponsSelection.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Widgets.h"
#include "state/MyCoinManager.h"

namespace game {
namespace {

class MenuScreens : public ::testing::Test {
 protected:
  void SetUp() override { menu.store().setInt("gdpr", 1); }
  // The press must report success, so a button that refuses it fails the test. The assertion
  // leaves only this helper, and the calling test runs on.
  void press(const std::string& path) { ASSERT_TRUE(menu.component<eng::ui::Button>(path).press()) << path; }
  testing::MenuGame menu;
};

// Loading "Main" a second time must neither replace the service nor add another beside it, which
// is why both the pointer and the number of objects are checked.
TEST_F(MenuScreens, OneSoundsServiceSurvivesReloadsAndKeepsPlaying) {
  menu.toMain();
  SoundsManager* first = SoundsManager::Instance;
  ASSERT_NE(first, nullptr);
  menu.engine().loadScene("Main");
  menu.frames(3);
  EXPECT_EQ(SoundsManager::Instance, first);
  EXPECT_EQ(menu.engine().findObjectsOfType<SoundsManager>(true).size(), 1u);
  menu.game().audio().takeStarted();
  press("Canvas/MainScreen/Settings");
  // The whole list is compared, so a click played twice fails just as a missing one does.
  EXPECT_EQ(menu.game().audio().takeStarted(), std::vector<std::string>{"UI.Click"});
}

// Both presses fall between two frames, and the second sound must not cut off the first. Volume
// belongs to the player and not to the single voice, so one value holds for both.
TEST_F(MenuScreens, SoundsOverlapOnOnePlayerWhoseVolumeIsTheLastSet) {
  menu.toMain();
  press("Canvas/MainScreen/Play");
  menu.frames(1);
  press("Canvas/WeaponsScreen/Next");
  press("Canvas/WeaponsScreen/Next");
  const eng::AudioSource* player = SoundsManager::Instance->object().get<eng::AudioSource>();
  EXPECT_FLOAT_EQ(player->volume, 0.3f);
  int whooshes = 0;
  for (const auto& voice : menu.game().audio().voices())
    if (voice.source == player && voice.clip->name == "UI.WeaponChange") ++whooshes;
  EXPECT_EQ(whooshes, 2);
}

// Goes through three screens under the same settings overlay. Opening it hides the model on show,
// and closing it must bring back the one that belongs to the screen beneath, or none.
TEST_F(MenuScreens, OverlayGuardBringsBackOnlyTheModelsOfShowingScreens) {
  menu.toMain();
  eng::GameObject& player = menu.at("Canvas/MainScreen/Player");
  eng::GameObject& stage = menu.at("WeaponStage");
  eng::GameObject& settings = menu.at("Canvas/SettingsScreen");
  // Over the main menu: the player comes back.
  settings.setActive(true);
  EXPECT_FALSE(player.activeSelf());
  settings.setActive(false);
  EXPECT_TRUE(player.activeSelf());
  EXPECT_FALSE(stage.activeSelf());
  // Over the armory: the weapons come back.
  press("Canvas/MainScreen/Play");
  settings.setActive(true);
  EXPECT_FALSE(stage.activeSelf());
  settings.setActive(false);
  EXPECT_TRUE(stage.activeSelf());
  // Over the mission map, which is neither: both stay hidden.
  menu.at("Canvas/WeaponsScreen").setActive(false);
  menu.at("Canvas/MissionsScreen").setActive(true);
  settings.setActive(true);
  settings.setActive(false);
  EXPECT_FALSE(stage.activeSelf());
  EXPECT_FALSE(player.activeSelf());
}

// The stored "LoadMissions" makes the start lead to the mission map in place of the main menu.
TEST_F(MenuScreens, RoutingToAScreenRestoresTheTimeScale) {
  menu.store().setInt("LoadMissions", 1);
  menu.game().boot();
  menu.frames(1);
  // Time is stopped after the first frame, before the map is checked. The routing therefore has to
  // finish with scaled time standing still, and set the scale back to 1 itself.
  menu.engine().time().timeScale = 0.0;
  menu.frames(2);
  EXPECT_TRUE(menu.at("Canvas/MissionsScreen").activeInHierarchy());
  EXPECT_DOUBLE_EQ(menu.engine().time().timeScale, 1.0);
}

TEST_F(MenuScreens, MapTurnsThePressedMissionGreenAndTurnsTheMusicDown) {
  menu.store().setInt("LoadMissions", 1);
  // With 3 stored as the unlocked level, mission 3 reacts to a press and mission 4 keeps its
  // colours.
  menu.store().setInt("UnlockedLevelNumber", 3);
  menu.toMain();
  EXPECT_FLOAT_EQ(MyCoinManager::Instance->music()->volume, 0.5f);
  auto& three = menu.component<eng::ui::Button>("Canvas/MissionsScreen/Levels/3");
  auto& four = menu.component<eng::ui::Button>("Canvas/MissionsScreen/Levels/4");
  const eng::ui::Color before = four.colors.highlighted;
  // Pressed directly and not through the fixture's helper, which would demand that the press
  // succeed.
  four.press();
  EXPECT_EQ(four.colors.highlighted, before);
  three.press();
  EXPECT_EQ(three.colors.highlighted, (eng::ui::Color{0, 1, 0, 1}));
}

// The stored "Equiped" number is an index into the armory's weapons: 3 must give the sprite and
// the width of weapons[3].
TEST_F(MenuScreens, BriefingShowsTheEquippedWeaponsIconAtItsOwnSize) {
  menu.store().setInt("LoadMissions", 1);
  menu.store().setInt("Equiped", 3);
  menu.toMain();
  press("Canvas/MissionsScreen/Levels/1");
  const auto& icon = menu.component<eng::ui::Image>("Canvas/SelectionPannel/WeaponIcon");
  ASSERT_TRUE(icon.sprite);
  EXPECT_EQ(icon.sprite->name, menu.game().content().armory.weapons[3].icon.sprite);
  const eng::ui::Rect r = menu.component<eng::ui::UiRect>("Canvas/SelectionPannel/WeaponIcon").rect();
  EXPECT_EQ(r.w, static_cast<float>(menu.game().content().armory.weapons[3].icon.width));
  // Equipping another weapon in the armory and coming back: the icon follows.
  press("Canvas/SelectionPannel/Armory");
  menu.frames(1);
  // A stored price of 0 lets weapon 4 be equipped without buying it first. One step of Next is
  // enough, since the armory opens on the equipped weapon 3.
  menu.store().setInt("WPrice4", 0);
  press("Canvas/WeaponsScreen/Next");
  press("Canvas/WeaponsScreen/Equip");
  press("Canvas/WeaponsScreen/Back");
  // This is the same image component fetched before the visit to the armory, so the briefing must
  // refresh it in place.
  EXPECT_EQ(icon.sprite->name, menu.game().content().armory.weapons[4].icon.sprite);
}

// The switch and the mute flag are opposites: on means not muted. Both directions are tried, so a
// handler that only ever mutes would fail.
TEST_F(MenuScreens, MusicSwitchMutesTheWalletsPlayer) {
  menu.toMain();
  press("Canvas/MainScreen/Settings");
  eng::ui::Toggle& music = menu.component<eng::ui::Toggle>("Canvas/SettingsScreen/Music");
  EXPECT_TRUE(music.isOn());
  music.setIsOn(false);
  EXPECT_TRUE(MyCoinManager::Instance->music()->mute);
  music.setIsOn(true);
  EXPECT_FALSE(MyCoinManager::Instance->music()->mute);
}

// The gold-brick offer's own guards, below the screen's modality: leaving
// the armory by any road withdraws it, and a confirmation that reaches the
// armory for any weapon but the one offered takes nothing.
TEST_F(MenuScreens, TheGoldOfferIsWithdrawnOnLeavingAndPaysOnlyForTheWeaponOffered) {
  menu.toMain();
  press("Canvas/MainScreen/Play");
  // A few frames pass with the armory open before the balances are set and the purchase is tried.
  menu.frames(7);
  MyCoinManager& wallet = *MyCoinManager::Instance;
  wallet.SetCoins(1000);
  wallet.SetGold(20);
  press("Canvas/WeaponsScreen/Buy");
  auto& armory = menu.component<WeaponsSelection>("Canvas/WeaponsScreen");
  ASSERT_TRUE(armory.offerOpen());
  eng::GameObject& screen = menu.at("Canvas/WeaponsScreen");
  // Hiding and showing the screen stands for leaving by any road, as no Back button is involved.
  screen.setActive(false);
  screen.setActive(true);
  EXPECT_FALSE(armory.offerOpen());
  EXPECT_FALSE(menu.component<eng::ui::Button>("Canvas/WeaponsScreen/BuyWithGoldDlg/Yes").usable());

  press("Canvas/WeaponsScreen/Buy");
  // The withdrawn offer can be opened again, which gives the second half a fresh one to confirm.
  ASSERT_TRUE(armory.offerOpen());
  armory.OnNext();  // a call that goes round the modal dialog
  // The offer was made for one weapon and the armory now shows the next, so the confirmation must
  // change nothing and close the offer.
  armory.BuyWithGold();
  EXPECT_EQ(wallet.GetCoins(), 1000);
  EXPECT_EQ(wallet.GetGold(), 20);
  // The fallback of -1 coming back means that no price was written for either weapon, neither the
  // one offered nor the one moved to.
  EXPECT_EQ(menu.store().getInt("WPrice0", -1), -1);
  EXPECT_EQ(menu.store().getInt("WPrice1", -1), -1);
  EXPECT_FALSE(armory.offerOpen());
}

}  // namespace
}  // namespace game
