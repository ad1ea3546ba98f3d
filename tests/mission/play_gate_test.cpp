// Until the level has started and the player has control, enemies hold
// their fire and the consumable buttons spend nothing: the intro's
// cut-scene and briefing run side by side and either may end first.
#include "GameplayFixture.h"

#include "platform/input/TouchControls.h"
#include "platform/shooter/EnemyAI.h"

namespace mission_test {
namespace {

int shotsFired(eng::Engine& engine) {
  int shots = 0;
  for (const eng::EnemyAI* ai : engine.findObjectsOfType<eng::EnemyAI>()) shots += ai->shotsFired();
  return shots;
}

// Mission 1 unskipped: its sniper used to take a quarter of the player's
// health in the seconds between the level's start and the controls.
TEST_F(Gameplay, EnemiesHoldTheirFireUntilThePlayerHasControl) {
  store().setInt("LevelNumber", 1);
  engine().loadScene("Gameplay");
  frames(2);
  int frame = 0;
  bool levelStarted = false;
  while (!shown("ControlCanvas") && frame < 60 * 40) {
    frames(1);
    ++frame;
    levelStarted = levelStarted || shown("Player");
    if (!shown("ControlCanvas")) {
      ASSERT_FALSE(player().inPlay) << "frame " << frame;
    }
  }
  ASSERT_TRUE(shown("ControlCanvas"));
  EXPECT_TRUE(levelStarted);  // the player stood in the arena before the controls came
  EXPECT_EQ(shotsFired(engine()), 0);
  EXPECT_EQ(player().hitPoints, 100.0f);
  EXPECT_TRUE(player().inPlay);

  // From then on they fight.
  player().invulnerable = true;
  seconds(15);
  EXPECT_GT(shotsFired(engine()), 0);
}

// Mission 5's one-line briefing ends before its truck ride: the controls
// are up while the player rig is not yet placed. Its grenade and medkit
// buttons (touch, click or key) used to throw, heal and spend stock then.
TEST_F(Gameplay, ConsumablesSpendNothingBeforeTheLevelHasStarted) {
  store().setInt("wAmmo12", 3);
  store().setInt("wAmmo13", 3);
  store().setInt("LevelNumber", 5);
  engine().loadScene("Gameplay");
  frames(2);
  int frame = 0;
  while (!shown("FpsCanvas/Consumables") && frame < 60 * 40) {
    frames(1);
    ++frame;
  }
  ASSERT_TRUE(shown("FpsCanvas/Consumables"));
  ASSERT_FALSE(shown("Player")) << "the level started before the controls came";
  frames(1);
  player().hitPoints = 50;
  frames(1);
  auto& grenade = at("FpsCanvas/Consumables/Grenade");
  EXPECT_FALSE(grenade.get<eng::ui::Button>()->press());
  EXPECT_FALSE(grenade.get<eng::TouchButton>()->press());
  EXPECT_FALSE(at("FpsCanvas/Consumables/Medkit").get<eng::ui::Button>()->press());
  frames(2);
  EXPECT_EQ(store().getInt("wAmmo12", 0), 3);
  EXPECT_EQ(store().getInt("wAmmo13", 0), 3);
  EXPECT_EQ(player().hitPoints, 50.0f);

  // Once the level has started the same buttons work.
  while (!shown("Player") && frame < 60 * 60) {
    frames(1);
    ++frame;
  }
  frames(2);
  ASSERT_TRUE(player().inPlay);
  EXPECT_TRUE(at("FpsCanvas/Consumables/Medkit").get<eng::ui::Button>()->press());
  EXPECT_EQ(store().getInt("wAmmo13", 0), 2);
  EXPECT_EQ(player().hitPoints, 100.0f);
}

}  // namespace
}  // namespace mission_test
