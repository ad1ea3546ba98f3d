// The single-scene mission manager on the fixed 60 Hz clock, in a small
// "Scene-Game" of its own beside a wallet with its menu music: mission 1's
// timeline and continue gate, completion on the exact kill count, other
// mission numbers, the music switch and the next-mission wrap.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "mission/ChangeWeapons.h"
#include "mission/MissionEnd.h"
#include "mission/MyGameManager.h"
#include "platform/core/Engine.h"
#include "platform/store/SaveStore.h"
#include "state/MyCoinManager.h"
#include "support/FixedStep.h"

namespace {

using testsupport::kDt;

// Builds a small mission scene around the manager and drives it frame by frame, so that each delay
// can be checked on the exact frame it ends. A test puts its settings in the store, calls open,
// advances with runTo, and calls the manager's methods as buttons and dying enemies would. Results
// are read from object states, the store and the captured log. Each load runs build again and
// replaces the object pointers, so pointers taken before a load must not be used after it.
struct LegacyRig {
  eng::AudioSystem audio;
  eng::SaveStore store{":memory:"};
  eng::Engine engine;
  eng::LogCapture log{engine.log()};
  // Build copies this list into the manager, so a test that wants another count must change it
  // before open. Its single entry serves mission 1.
  std::vector<int> levelKills{2};
  // Goes up on each build, which lets a test tell a reload from a scene that simply stayed.
  int loads = 0;

  // The objects of the scene as last built.
  game::MyGameManager* manager = nullptr;
  eng::AudioSource* music = nullptr;
  eng::GameObject* player = nullptr;
  eng::ShooterPlayer* shooter = nullptr;
  eng::InputState* input = nullptr;
  eng::WeaponInventory* inventory = nullptr;
  game::ChangeWeapons* swap = nullptr;
  std::vector<eng::GameObject*> enemies;
  eng::GameObject *controls = nullptr, *instructions = nullptr, *achievements = nullptr, *loading = nullptr,
                  *complete = nullptr, *ammo = nullptr, *spyCam = nullptr;
  eng::TouchButton* fire = nullptr;

  LegacyRig() {
    engine.provide(audio);
    engine.provide(store);
    engine.registerScene("Main", [](eng::Engine&, eng::Scene&) {});
    // The scene builder keeps a pointer to this rig, so a rig must stay where it was constructed
    // for as long as its engine lives.
    engine.registerScene(game::MyGameManager::kScene, [this](eng::Engine& e, eng::Scene&) { build(e); });
  }

  eng::GameObject& make(eng::Engine& e, const char* name, bool active) {
    eng::GameObject& o = e.create(name);
    o.setActive(active);
    return o;
  }

  void build(eng::Engine& e) {
    ++loads;
    player = &make(e, "Player", false);
    input = &player->add<eng::InputState>();
    shooter = &player->add<eng::ShooterPlayer>();
    // Starts true so that a continue press which passes the gate is visible: the manager clears
    // the flag, while a refused press leaves it set.
    shooter->invulnerable = true;
    eng::GameObject& hands = e.create("Weapons", player);
    inventory = &hands.add<eng::WeaponInventory>();
    for (int slot : {1, 3, 4, 7}) inventory->weapons[slot] = eng::Weapon{"Gun" + std::to_string(slot)};
    swap = &hands.add<game::ChangeWeapons>();
    enemies.clear();
    // The enemies start active, so finding them inactive after open proves that the manager hid
    // them.
    for (const char* name : {"Enemy_1", "Enemy_2", "Enemy_3"}) enemies.push_back(&make(e, name, true));
    controls = &make(e, "GameControls", false);
    fire = &controls->add<eng::TouchButton>();
    fire->buttonName = "Fire";
    instructions = &make(e, "Instructions", false);
    achievements = &make(e, "Achievements", false);
    loading = &make(e, "Loading", false);
    complete = &make(e, "LevelComplete", false);
    ammo = &make(e, "Ammo", true);
    spyCam = &make(e, "SpyCam", true);
    eng::GameObject& m = e.create("GameManager");
    music = &m.addWith<eng::AudioSource>([](eng::AudioSource& s) {
      s.clip = std::make_shared<eng::AudioClip>(eng::AudioClip{"LegacyMusic", 30.0, {}});
      s.loop = true;
      s.playOnAwake = true;
    });
    // The source is set to play on awake but held disabled; enabling it is what starts the music,
    // and the tests read enabled() as the music's state.
    music->setEnabled(false);
    // The fields are filled in the initializer because the manager acts on them during the load:
    // enemies are hidden and the second weapon is chosen before any frame has run.
    manager = &m.addWith<game::MyGameManager>([&](game::MyGameManager& g) {
      g._InputState = input;
      g._WeaponInventory = inventory;
      g._ShooterPlayer = shooter;
      g.Player = player;
      for (eng::GameObject* enemy : enemies) g.Enemies.emplace_back(enemy);
      g.GameControls = controls;
      g.instructions = instructions;
      g.AchivementController = achievements;
      g.levelKills = levelKills;
      g.Loading = loading;
      g.LevelComplete_Dlg = complete;
      g.Ammo = ammo;
      g.UIButton_Handlers = {fire};
      g.SpyCam = spyCam;
    });
  }

  // Loads "Scene-Game" with mission `mission` (none: the key is left absent).
  void open(std::optional<int> mission) {
    if (mission) store.setInt("LevelNumber", *mission);
    // Loads at once instead of on the next frame, so the object pointers are valid as soon as open
    // returns and the frame count has not moved.
    engine.loadSceneNow(game::MyGameManager::kScene);
  }
  std::uint64_t frame() const { return engine.time().frameCount; }
  void runTo(std::uint64_t f) {
    while (frame() < f) engine.step(kDt);
  }
  int count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : log.lines()) n += l == line;
    return n;
  }
};

// The boot scene's wallet with the menu music, kept across loads.
void addWallet(LegacyRig& rig) {
  eng::Engine::Batch batch(rig.engine);
  eng::GameObject& wallet = rig.engine.create("Wallet");
  wallet.add<eng::AudioSource>();
  wallet.add<game::MyCoinManager>();
}

TEST(MyGameManagerTest, MissionOneShowsItsInstructionsThenSetsUpThePlayerAndTheFirstEnemy) {
  LegacyRig rig;
  rig.store.setInt("Equiped", 2);
  rig.store.setInt("Equipment", 1);
  rig.open(1);
  // Set after the load but before frame 1, so the normal speed found below must come from the
  // manager's start.
  rig.engine.time().timeScale = 0.5;  // a slow motion left behind by the last scene
  for (eng::GameObject* e : rig.enemies) EXPECT_FALSE(e->activeSelf());
  // The slot is Equiped + Equipment + 1, here 2 + 1 + 1 = 4.
  EXPECT_EQ(rig.manager->secondWeapon(), 4);
  rig.runTo(1);  // the start
  EXPECT_EQ(rig.engine.time().timeScale, 1.0);

  // The start runs in frame 1 and 0.1 s is six frames, so frame 6 is the last one without the
  // instructions. The 0.2 s step lands on frame 13 in the same way.
  rig.runTo(6);
  EXPECT_FALSE(rig.instructions->activeSelf());
  rig.runTo(7);  // 0.1 s after the start
  EXPECT_TRUE(rig.instructions->activeSelf());
  rig.runTo(12);
  EXPECT_FALSE(rig.player->activeSelf());
  rig.runTo(13);  // 0.2 s
  EXPECT_TRUE(rig.player->activeSelf());
  EXPECT_TRUE(rig.input->crouchHold);
  EXPECT_TRUE(rig.enemies[0]->activeSelf());
  EXPECT_FALSE(rig.enemies[1]->activeSelf());
  EXPECT_FALSE(rig.ammo->activeSelf());
  EXPECT_EQ(rig.inventory->currentSlot(), 7);
  EXPECT_EQ(rig.swap->weapon_1, 3);
  EXPECT_EQ(rig.swap->weapon_2, 4);
}

TEST(MyGameManagerTest, EachContinuePressTheGateLetsThroughBringsUpTheGameAndTheThirdIsRefused) {
  LegacyRig rig;
  rig.open(1);
  rig.runTo(20);
  // The press falls after frame 20. Its 0.001 s wait ends on the next frame, 21, and the 0.1 s
  // wait begun there takes six more, ending on 27.
  rig.manager->InstructionsCompleted();
  EXPECT_FALSE(rig.shooter->invulnerable);
  EXPECT_FALSE(rig.ammo->activeSelf());
  rig.runTo(21);  // 0.001 s later
  EXPECT_TRUE(rig.ammo->activeSelf());
  EXPECT_TRUE(rig.spyCam->activeSelf());
  rig.runTo(26);
  EXPECT_FALSE(rig.controls->activeSelf());
  EXPECT_FALSE(rig.music->enabled());
  rig.runTo(27);  // and 0.1 s after that
  EXPECT_FALSE(rig.spyCam->activeSelf());
  EXPECT_TRUE(rig.controls->activeSelf());
  EXPECT_TRUE(rig.music->enabled());
  EXPECT_EQ(rig.audio.voices().size(), 1u);

  rig.manager->InstructionsCompleted();
  rig.runTo(40);
  EXPECT_EQ(rig.count("InstructionsCompleted Else"), 0);
  // Raised again by hand, because the first press cleared it; if the third press got through, the
  // flag would drop.
  rig.shooter->invulnerable = true;
  rig.manager->InstructionsCompleted();
  EXPECT_EQ(rig.count("InstructionsCompleted Else"), 1);
  EXPECT_TRUE(rig.shooter->invulnerable);
}

TEST(MyGameManagerTest, AContinuePressBeforeTheMissionDataIsLoadedIsRefused) {
  LegacyRig rig;
  rig.open(1);
  rig.runTo(8);  // the instructions are up (0.1 s), the data comes at 0.2 s
  ASSERT_TRUE(rig.instructions->activeSelf());
  rig.manager->InstructionsCompleted();
  EXPECT_EQ(rig.count("InstructionsCompleted Else"), 1);
  EXPECT_TRUE(rig.shooter->invulnerable);
  rig.runTo(30);
  // An accepted press would have switched this camera off seven frames later, so its being active
  // at frame 30 shows that the refused press started nothing.
  EXPECT_TRUE(rig.spyCam->activeSelf());
}

TEST(MyGameManagerTest, TheSecondWeaponComesFromEquipedAndEquipmentReadWithDefaultZero) {
  const struct {
    std::optional<int> equiped, equipment;
    int weapon;
  } cases[] = {{{}, {}, 1}, {3, 1, 5}, {3, 0, 4}, {3, {}, 4}, {0, 1, 2}};
  for (const auto& c : cases) {
    LegacyRig rig;
    if (c.equiped) rig.store.setInt("Equiped", *c.equiped);
    if (c.equipment) rig.store.setInt("Equipment", *c.equipment);
    rig.open(1);
    rig.runTo(15);
    EXPECT_EQ(rig.swap->weapon_2, c.weapon) << "Equiped " << c.equiped.value_or(-1) << ", Equipment "
                                            << c.equipment.value_or(-1);
  }
}

TEST(MyGameManagerTest, TheRequiredKillCompletesTheMissionOnceWithTheDialogTwoSecondsLater) {
  LegacyRig rig;
  rig.open(1);
  rig.runTo(30);
  rig.manager->InstructionsCompleted();
  rig.runTo(60);
  ASSERT_TRUE(rig.controls->activeSelf() && rig.music->enabled());
  // The fire button is held down so that completion can be seen to release it; otherwise a finger
  // still on it would go unnoticed by the test.
  ASSERT_TRUE(rig.fire->press());
  rig.manager->EnemyDied();
  EXPECT_EQ(game::MissionEnd::kills, 1);
  EXPECT_EQ(rig.count("Level Completed"), 0);
  rig.runTo(70);
  // The second death makes the count equal to the required 2. Log line, button release and
  // achievements come within this call, while the controls and music go one frame later.
  rig.manager->EnemyDied();
  EXPECT_EQ(game::MissionEnd::kills, 2);
  EXPECT_EQ(rig.count("Level Completed"), 1);
  EXPECT_FALSE(rig.fire->pressed());
  EXPECT_TRUE(rig.achievements->activeSelf());
  EXPECT_TRUE(rig.controls->activeSelf());
  rig.runTo(71);  // 0.01 s
  EXPECT_FALSE(rig.controls->activeSelf());
  EXPECT_FALSE(rig.music->enabled());
  // Two seconds are 120 frames, counted from the kill in frame 70, so the dialog is due on frame
  // 190.
  rig.runTo(189);
  EXPECT_FALSE(rig.complete->activeSelf());
  rig.runTo(190);  // 2 s
  EXPECT_TRUE(rig.complete->activeSelf());
  // A third death moves the count past 2. The test is for equality, so completion is not repeated.
  rig.manager->EnemyDied();
  EXPECT_EQ(game::MissionEnd::kills, 3);
  EXPECT_EQ(rig.count("Level Completed"), 1);
  // This manager leaves the saved completion and kill statistics alone; both keys must still be
  // absent.
  EXPECT_FALSE(rig.store.hasKey("LevelComplete"));
  EXPECT_FALSE(rig.store.hasKey("KillsStat"));
}

TEST(MyGameManagerTest, ARequiredCountOfZeroIsPassedAndNeverCompletes) {
  LegacyRig rig;
  rig.levelKills = {0};
  rig.open(1);
  rig.runTo(30);
  // The count is raised before it is compared, so the first death gives 1 and a required 0 is
  // already behind.
  for (int i = 0; i < 4; ++i) rig.manager->EnemyDied();
  rig.runTo(400);
  EXPECT_EQ(game::MissionEnd::kills, 4);
  EXPECT_EQ(rig.count("Level Completed"), 0);
  EXPECT_FALSE(rig.complete->activeSelf());
}

TEST(MyGameManagerTest, AnotherMissionSetsNothingUpButStillCountsKills) {
  for (std::optional<int> mission : {std::optional<int>{2}, std::optional<int>{0}, std::optional<int>{}}) {
    LegacyRig rig;
    rig.open(mission);
    rig.runTo(120);
    rig.manager->InstructionsCompleted();  // instructionsNumber stays 0: refused
    // Three deaths pass through the 2 held in levelKills, yet completion must stay away because
    // the mission is not 1.
    for (int i = 0; i < 3; ++i) rig.manager->EnemyDied();
    rig.runTo(400);
    EXPECT_FALSE(rig.instructions->activeSelf());
    EXPECT_FALSE(rig.player->activeSelf());
    for (eng::GameObject* e : rig.enemies) EXPECT_FALSE(e->activeSelf());
    // These two stay active only because the mission 1 steps that hide them did not run.
    EXPECT_TRUE(rig.ammo->activeSelf());
    EXPECT_TRUE(rig.spyCam->activeSelf());
    EXPECT_EQ(rig.inventory->currentSlot(), -1);
    EXPECT_EQ(rig.manager->kills(), 3);
    // This counter is static and outlives each rig, so reading 3 in every round also shows that a
    // new mission starts it again from zero.
    EXPECT_EQ(game::MissionEnd::kills, 3);
    EXPECT_EQ(rig.count("Level Completed"), 0);
    EXPECT_FALSE(rig.complete->activeSelf());
  }
}

TEST(MyGameManagerTest, TheMusicPlaysOnlyWhileTheMusicKeyReadsOne) {
  const struct {
    std::optional<int> music;
    // An absent key counts as on, while any value other than 1 counts as off, as the 2 shows.
    bool plays;
  } cases[] = {{{}, true}, {1, true}, {0, false}, {2, false}};
  for (const auto& c : cases) {
    LegacyRig rig;
    if (c.music) rig.store.setInt("Music", *c.music);
    rig.open(1);
    addWallet(rig);
    rig.runTo(3);  // the wallet's first run has loaded "Main" over the scene
    // The scene is opened a second time because the wallet has left it for the menu. The wallet
    // survives the load, so the manager now has menu music to mute.
    rig.open(1);
    ASSERT_NE(game::MyCoinManager::Instance, nullptr);
    eng::AudioSource* menuMusic = game::MyCoinManager::Instance->music();
    ASSERT_NE(menuMusic, nullptr);
    rig.runTo(10);
    rig.manager->SetMusic(true);
    EXPECT_TRUE(menuMusic->mute);  // at once
    // The mission's own music changes one frame after the call, unlike the menu music, which is
    // muted whatever the Music key says.
    rig.runTo(11);
    EXPECT_EQ(rig.music->enabled(), c.plays) << "Music " << c.music.value_or(-1);
    rig.manager->SetMusic(false);
    rig.runTo(12);
    EXPECT_FALSE(rig.music->enabled());
  }
  // The last rig has been destroyed here, and the wallet must have cleared its static pointer with
  // it.
  EXPECT_EQ(game::MyCoinManager::Instance, nullptr);
}

TEST(MyGameManagerTest, NextLevelAdvancesTheMissionWrappingFromTwentyAndReloadsTheScene) {
  const struct {
    std::optional<int> from;
    int to;
  } cases[] = {{20, 1}, {{}, 1}, {5, 6}, {19, 20}, {0, 1}};
  // The number goes up by one and 20 wraps to 1. An absent key behaves as 0, so it also leads to
  // mission 1.
  for (const auto& c : cases) {
    LegacyRig rig;
    rig.open(c.from);
    rig.runTo(5);
    rig.manager->NextLevel();
    // Checked before the next frame, because the reload then replaces this object with a fresh,
    // inactive one.
    EXPECT_TRUE(rig.loading->activeSelf());
    EXPECT_EQ(rig.store.getInt("LevelNumber", -1), c.to) << "from " << c.from.value_or(-1);
    rig.runTo(6);
    EXPECT_EQ(rig.engine.activeSceneName(), game::MyGameManager::kScene);
    // One build from open and one from the reload.
    EXPECT_EQ(rig.loads, 2);
  }
}

TEST(MyGameManagerTest, HomeShowsTheLoadingScreenAndGoesToTheMenu) {
  LegacyRig rig;
  rig.open(1);
  rig.runTo(5);
  rig.manager->Home();
  // Must be read before the step, since the move to the menu takes the scene's objects away.
  EXPECT_TRUE(rig.loading->activeSelf());
  rig.runTo(6);
  EXPECT_EQ(rig.engine.activeSceneName(), "Main");
}

}  // namespace
