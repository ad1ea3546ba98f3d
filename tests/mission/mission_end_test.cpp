// The complete screen's score, payout and unlock, as a table; the failed
// screen; the per-mission head-shot count against the lifetime statistic;
// and the advert and music buttons.
#include "GameplayFixture.h"

#include "mission/MissionEnd.h"
#include "platform/services/Services.h"
#include "state/MyCoinManager.h"

namespace mission_test {
namespace {

// A finished mission and what its complete screen must show and store. The score is 50 per kill
// plus 10 per head shot, and the same amount is paid in coins; gold is a flat 5.
struct ScoreCase {
  const char* name;
  int kills, headshots;
  int levelNumber, unlockedBefore;
  std::string labels[5];  // kills, kill bonus, head-shot bonus, score, gold
  int coinsGained;
  int unlockedAfter;  // -1: the key stays as it was
  bool unlockLogged;
};

class CompleteScreen : public Gameplay, public ::testing::WithParamInterface<ScoreCase> {};

// Opens the complete panel directly instead of playing the mission, with the static kill and
// head-shot counts set by hand. The panel does its work when it is switched on and a frame has
// run.
TEST_P(CompleteScreen, PaysTheScoreAndUnlocksTheNextMission) {
  const ScoreCase& c = GetParam();
  store().setInt("UnlockedLevelNumber", c.unlockedBefore);
  startMission(c.levelNumber);
  // The balances are set after the mission has started, so they are the exact base for the sums
  // below: gold, for example, goes from 7 to 12.
  store().setInt("TotalCoins", 1000);
  store().setInt("TotalGold", 7);
  game::MissionEnd::kills = c.kills;
  game::MissionEnd::headshots = c.headshots;
  // Cleared so that an unlock line can come from the panel alone.
  log->clear();
  at("MissionCanvas/CompletePanel").setActive(true);
  frames(1);
  const char* paths[] = {"TotalKills", "KillsBonus", "HeadshotBonus", "TotalScore", "TotalGold"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(text(std::string("MissionCanvas/CompletePanel/") + paths[i]), c.labels[i]) << paths[i];
  EXPECT_EQ(store().getInt("TotalCoins", 0), 1000 + c.coinsGained);
  EXPECT_EQ(store().getInt("TotalGold", 0), 12);
  EXPECT_EQ(store().getInt("UnlockedLevelNumber", 0), c.unlockedAfter < 0 ? c.unlockedBefore : c.unlockedAfter);
  EXPECT_EQ(log->contains("Unlocked Check"), c.unlockLogged);

  // Showing the screen again pays nothing more.
  at("MissionCanvas/CompletePanel").setActive(false);
  frames(1);
  at("MissionCanvas/CompletePanel").setActive(true);
  frames(1);
  EXPECT_EQ(store().getInt("TotalCoins", 0), 1000 + c.coinsGained);
}

// A mission unlocks the next one when its number equals the highest unlocked, as 3 with 3 gives 4.
// Replaying 2 with 3 unlocked, or playing 1 with 0 unlocked, leaves the key alone, and so does 16,
// the end of the range. Zero kills still earn the gold and the unlock.
INSTANTIATE_TEST_SUITE_P(
    Table, CompleteScreen,
    ::testing::Values(
        ScoreCase{"seven_kills_no_head_shot", 7, 0, 3, 3, {"7", "350", "0", "350", "5"}, 350, 4, true},
        ScoreCase{"four_kills_three_head_shots", 4, 3, 3, 3, {"4", "200", "30", "230", "5"}, 230, 4, true},
        ScoreCase{"replay_below_the_highest_unlocked", 5, 0, 2, 3, {"5", "250", "0", "250", "5"}, 250, -1, false},
        ScoreCase{"first_mission_on_a_map_not_yet_opened", 5, 1, 1, 0, {"5", "250", "10", "260", "5"}, 260, -1, false},
        ScoreCase{"mission_15_unlocks_16", 13, 2, 15, 15, {"13", "650", "20", "670", "5"}, 670, 16, true},
        ScoreCase{"mission_16_unlocks_nothing", 14, 0, 16, 16, {"14", "700", "0", "700", "5"}, 700, -1, false},
        ScoreCase{"no_kills", 0, 0, 4, 4, {"0", "0", "0", "0", "5"}, 0, 5, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two counts are kept apart: the screen pays for this mission's head shots, while HshotStat goes
// on across missions.
TEST_F(Gameplay, HeadShotsArePaidForTheMissionTheyWereMadeInOnly) {
  store().setInt("HshotStat", 4);  // from earlier runs
  startMission(1);
  // Taken once before the shooting, so the indices stay the same as enemies die.
  auto enemies = livingEnemies();
  shoot(*enemies[0], true);
  shoot(*enemies[1], true);
  shoot(*enemies[2], true);
  shoot(*enemies[3], false);
  shoot(*enemies[4], false);
  // The panel appears about a second after the last kill.
  seconds(1.1);
  EXPECT_EQ(text("MissionCanvas/CompletePanel/HeadshotBonus"), "30");
  // Five kills give 250 and three head shots 30; the four older head shots in the statistic must
  // not be paid again.
  EXPECT_EQ(text("MissionCanvas/CompletePanel/TotalScore"), "280");
  EXPECT_EQ(store().getInt("HshotStat", 0), 7);

  // The next mission of the same run: its own head shots only (none).
  startMission(2);
  for (eng::EnemyHealth* e : livingEnemies()) shoot(*e, false);
  seconds(1.1);
  EXPECT_TRUE(shown("MissionCanvas/CompletePanel"));
  EXPECT_EQ(text("MissionCanvas/CompletePanel/TotalKills"), "6");
  EXPECT_EQ(text("MissionCanvas/CompletePanel/HeadshotBonus"), "0");
  EXPECT_EQ(store().getInt("HshotStat", 0), 7);
}

TEST_F(Gameplay, TheFailedScreenLogsTheKillsAndPaysNothing) {
  // Mission 2 is also the highest unlocked, so completing it would unlock 3; an unchanged key
  // shows that failing does not.
  store().setInt("UnlockedLevelNumber", 2);
  startMission(2);
  game::MissionEnd::kills = 3;
  const int coins = game::MyCoinManager::Instance->GetCoins();
  log->clear();
  player().invulnerable = false;
  // Far more than full health, so a single hit kills.
  player().applyDamage(1000);
  frames(1);
  EXPECT_TRUE(shown("MissionCanvas/FailedPanel"));
  EXPECT_TRUE(log->contains("kills__3"));
  EXPECT_EQ(game::MyCoinManager::Instance->GetCoins(), coins);
  EXPECT_EQ(store().getInt("UnlockedLevelNumber", 0), 2);
}

// The last kill decides the mission, although its panel is still a second away. The death falls
// into that gap and must neither show the failed panel nor stop the complete one.
TEST_F(Gameplay, ADeathAfterTheMissionIsWonShowsNoFailedScreen) {
  startMission(1);
  for (eng::EnemyHealth* e : livingEnemies()) shoot(*e, false);
  player().invulnerable = false;
  player().applyDamage(1000);
  frames(1);
  EXPECT_TRUE(player().dead());
  EXPECT_FALSE(shown("MissionCanvas/FailedPanel"));
  seconds(1.1);
  EXPECT_TRUE(shown("MissionCanvas/CompletePanel"));
}

// This scene is loaded directly, without startMission, and must feed the same statistic: 2 stored
// plus one head shot makes 3, and the body shot adds nothing.
TEST_F(Gameplay, HeadShotsInTheSingleSceneMissionAddToTheCareerTotal) {
  store().setInt("HshotStat", 2);
  store().setInt("LevelNumber", 1);
  engine().loadScene("Scene-Game");
  frames(30);
  std::vector<eng::EnemyHealth*> enemies = engine().findObjectsOfType<eng::EnemyHealth>(true);
  ASSERT_GE(enemies.size(), 2u);
  shoot(*enemies[0], true);
  shoot(*enemies[1], false);
  EXPECT_EQ(store().getInt("HshotStat", 0), 3);
}

// Without a network a press changes neither coins nor label. With one, each of the two presses
// adds 50 coins, while the label ends at 300, the mission's 250 plus a single 50.
TEST_F(Gameplay, TheAdvertButtonPaysOnlyWithANetworkAndEveryPress) {
  startMission(1);
  for (eng::EnemyHealth* e : livingEnemies()) shoot(*e, false);
  seconds(1.1);
  const int coins = game::MyCoinManager::Instance->GetCoins();
  eng::ui::Button& ad = *at("MissionCanvas/CompletePanel/AdButton").get<eng::ui::Button>();
  game->device().setNetworkReachable(false);
  ad.press();
  EXPECT_EQ(game::MyCoinManager::Instance->GetCoins(), coins);
  EXPECT_EQ(text("MissionCanvas/CompletePanel/TotalScore"), "250");
  game->device().setNetworkReachable(true);
  log->clear();
  ad.press();
  ad.press();
  EXPECT_TRUE(log->contains("show ads"));
  EXPECT_EQ(game::MyCoinManager::Instance->GetCoins(), coins + 100);
  EXPECT_EQ(text("MissionCanvas/CompletePanel/TotalScore"), "300");
}

TEST_F(Gameplay, MusicIsTurnedDownForTheMissionAndUpByTheCompleteScreenAndTheSwitch) {
  startMission(1);
  eng::AudioSource* music = game::MyCoinManager::Instance->music();
  // Stops the test here, since the checks below dereference the pointer.
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->volume, 0.1f);
  at("MissionCanvas/SettingsPanel").setActive(true);
  frames(1);
  at("MissionCanvas/SettingsPanel/Music").get<eng::ui::Toggle>()->setIsOn(false);
  EXPECT_TRUE(music->mute);
  at("MissionCanvas/SettingsPanel/Music").get<eng::ui::Toggle>()->setIsOn(true);
  EXPECT_FALSE(music->mute);
  // Muted by hand so that the complete screen has something to undo: it must switch the sound on
  // as well as restore the volume from 0.1 to 1.
  music->mute = true;
  for (eng::EnemyHealth* e : livingEnemies()) shoot(*e, false);
  seconds(1.1);
  EXPECT_FALSE(music->mute);
  EXPECT_FLOAT_EQ(music->volume, 1.0f);
}

TEST_F(Gameplay, TheSettingsSliderStartsAtTheStoredSensitivityAndSavesEachChange) {
  startMission(1);
  at("MissionCanvas/SettingsPanel").setActive(true);
  // The open panel gets one frame before the slider is read, so that it can load the stored value.
  frames(1);
  eng::ui::Slider& slider = *at("MissionCanvas/SettingsPanel/Sensitivity").get<eng::ui::Slider>();
  EXPECT_FLOAT_EQ(slider.value(), 0.11f);
  slider.setValue(0.5f);
  EXPECT_FLOAT_EQ(store().getFloat("sensitivity", 0), 0.5f);
  // A second change, downwards this time, shows that saving is not limited to the first move or to
  // larger values.
  slider.setValue(0.25f);
  EXPECT_FLOAT_EQ(store().getFloat("sensitivity", 0), 0.25f);
}

}  // namespace
}  // namespace mission_test
