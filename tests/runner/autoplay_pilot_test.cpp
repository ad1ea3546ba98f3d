// The bot's pilot in real missions, one behaviour at a time, each set up by
// moving or removing enemies of the level: a medkit when hurt and not
// otherwise, a grenade thrown at a group, the way around a building to a
// destination marker, fighter planes shot down, a swap to a weapon that
// reaches, standing up from prone, and Skip pressed a moment into the intro.
// At the human-like skill: it takes a moment to react to an enemy, turns no
// faster than a hand, misses some of its shots, hides and crouches when
// hurt under fire, and runs from an enemy's grenade.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mission/Destination.h"
#include "mission/Level.h"
#include "mission/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/Grenades.h"
#include "platform/shooter/InputState.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/shooter/WeaponInventory.h"
#include "platform/ui/Widgets.h"
#include "runner/Autoplay.h"
#include "runner/AutoplayParts.h"
#include "runner/Game.h"

namespace {

class PilotTest : public ::testing::Test {
 protected:
  std::unique_ptr<runner::Game> game;
  std::unique_ptr<eng::LogCapture> log;
  std::unique_ptr<runner::autoplay::Pilot> pilot;

  void SetUp() override {
    runner::Options o;
    o.headless = true;
    o.savePath = ":memory:";
    o.seed = 5;
    o.contentDir = COMMANDO_CONTENT_DIR;
    game = std::make_unique<runner::Game>(o, nullptr);
    log = std::make_unique<eng::LogCapture>(engine().log());
    game->boot();
    frames(3);
  }
  void TearDown() override {
    pilot.reset();
    log.reset();
    game.reset();
  }

  eng::Engine& engine() { return game->engine(); }
  eng::SaveStore& store() { return game->store(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game->step();
  }

  // The mission in play: its intro skipped, the controls up, a pilot ready.
  void startMission(int mission) {
    store().setInt("LevelNumber", mission);
    engine().loadScene("Gameplay");
    frames(3);
    if (eng::GameObject* skip = engine().findPath("Level_" + std::to_string(mission) + "/IntroCanvas/Skip"))
      if (auto* button = skip->get<eng::ui::Button>()) button->press();
    frames(60);
    ASSERT_TRUE(engine().findPath("ControlCanvas")->activeInHierarchy());
    pilot = std::make_unique<runner::autoplay::Pilot>(engine());
  }
  void playLikeAPerson() {
    pilot = std::make_unique<runner::autoplay::Pilot>(engine(), runner::autoplay::PilotSkill::human(), 9);
  }
  float viewYaw() {
    const glm::vec3 f = player().view->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  // Lets the pilot play until `done` holds or the game seconds run out; true when done.
  bool fly(double seconds, const std::function<bool()>& done) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      pilot->act();
      game->step();
    }
    return done();
  }

  game::Level& level() { return *engine().findObjectOfType<game::LevelManager>(true)->level(); }
  eng::ShooterPlayer& player() { return *engine().findObjectOfType<eng::ShooterPlayer>(true); }
  eng::WeaponInventory& weapons() { return *engine().findObjectOfType<eng::WeaponInventory>(true); }
  std::vector<eng::EnemyHealth*> enemies() {
    std::vector<eng::EnemyHealth*> all;
    level().object().getAllInChildren<eng::EnemyHealth>(all, true);
    return all;
  }
  // Only the first `keep` enemies of the level stay in it.
  void keepEnemies(std::size_t keep) {
    std::vector<eng::EnemyHealth*> all = enemies();
    for (std::size_t i = keep; i < all.size(); ++i) all[i]->object().setActive(false);
  }
  // An enemy that stands still at `at`, with `hitPoints`, and does not shoot.
  void place(eng::EnemyHealth& enemy, glm::vec3 at, float hitPoints, bool fights = false) {
    enemy.hitPoints = hitPoints;
    eng::EnemyAI* ai = enemy.object().get<eng::EnemyAI>();
    ai->patrolPoints.clear();
    ai->setEnabled(fights);
    enemy.transform().setPosition(at);
    eng::PhysicsWorld::syncTransforms(enemy.object());
  }
  // The arena without its buildings, walls and cover: an open field within its bounds.
  // An open field: the arena's blocks go, and so does a bridge set over its river.
  void clearArena() {
    eng::GameObject* arena = level().object().find("Arena");
    ASSERT_NE(arena, nullptr);
    for (const auto& block : arena->children()) {
      const std::string& name = block->name();
      if (name != "Ground" && name.find("Bound") == std::string::npos) block->setActive(false);
    }
    if (eng::GameObject* bridge = level().object().find("Bridge")) bridge->setActive(false);
  }
  bool logged(const std::string& line) {
    for (const std::string& l : log->lines())
      if (l == line) return true;
    return false;
  }
};

TEST_F(PilotTest, UsesAMedkitWhenHurtAndNotForAScratch) {
  startMission(1);
  keepEnemies(0);
  const int medkits = store().getInt("wAmmo13", 0);
  ASSERT_GT(medkits, 0);
  player().applyDamage(70.0f);
  EXPECT_TRUE(fly(1.0, [&] { return player().hitPoints >= 100.0f; }));
  EXPECT_EQ(pilot->medkitsUsed(), 1);
  EXPECT_EQ(store().getInt("wAmmo13", 0), medkits - 1);
  // Four seconds later the button works again; a light wound does not call for it.
  fly(5.0, [] { return false; });
  player().applyDamage(20.0f);
  fly(1.0, [] { return false; });
  EXPECT_EQ(pilot->medkitsUsed(), 1);
  EXPECT_FLOAT_EQ(player().hitPoints, 80.0f);
}

TEST_F(PilotTest, ThrowsAGrenadeAtAGroupAndItsBlastReachesThem) {
  startMission(1);
  clearArena();
  keepEnemies(3);
  const std::vector<eng::EnemyHealth*> group = enemies();
  // A huddle fifteen units ahead of the start, too tough to fall to the rifle in a few seconds.
  const glm::vec3 start = player().transform().position();
  place(*group[0], start + glm::vec3(0, 0, 15), 5000);
  place(*group[1], start + glm::vec3(1.5f, 0, 16), 5000);
  place(*group[2], start + glm::vec3(-1.5f, 0, 16.5f), 5000);
  const int grenades = store().getInt("wAmmo12", 0);
  ASSERT_GT(grenades, 0);
  EXPECT_TRUE(fly(3.0, [&] { return pilot->grenadesThrown() > 0; }));
  EXPECT_EQ(store().getInt("wAmmo12", 0), grenades - 1);
  fly(3.5, [] { return false; });  // the fuse burns 2.5 s
  // The rifle hits one enemy at a time; two or more hurt means the blast got them.
  int hurt = 0;
  for (eng::EnemyHealth* e : group) hurt += e->hitPoints < 5000 - 1.0f;
  EXPECT_GE(hurt, 2);
}

TEST_F(PilotTest, WalksAroundABuildingToADestinationMarkerAndEndsTheMission) {
  startMission(1);
  keepEnemies(0);
  // Behind the building east of the start; the straight way runs into it.
  const glm::vec3 goalAt{17.1f, 1.5f, -4.0f};
  const glm::vec3 from = player().transform().position() + glm::vec3(0, 1.0f, 0);
  eng::RaycastHit hit;
  const glm::vec3 to = glm::vec3(goalAt.x, 1.0f, goalAt.z) - from;
  ASSERT_TRUE(eng::PhysicsWorld::of(engine()).raycast({from, glm::normalize(to)}, hit, glm::length(to)))
      << "the building stands in the straight way";
  eng::GameObject& marker = engine().create("TestDestination", &level().object());
  marker.transform().setPosition(goalAt);
  marker.addWith<eng::BoxCollider>([](eng::BoxCollider& c) {
    c.isTrigger = true;
    c.size = {3, 3, 3};
  });
  marker.add<game::Destination>();
  EXPECT_TRUE(fly(40.0, [&] { return store().getInt("LevelComplete", 0) == 1; }));
  EXPECT_TRUE(logged("Level Completed"));
  EXPECT_LT(glm::length(glm::vec2(player().transform().position().x - goalAt.x,
                                  player().transform().position().z - goalAt.z)),
            3.0f);
}

TEST_F(PilotTest, ShootsDownTheFighterPlanesOfTheAirRaid) {
  startMission(4);
  // Only the planes: the ground troops leave, so the mission can end through the planes alone.
  std::vector<eng::EnemyHealth*> planes;
  for (eng::EnemyHealth* e : enemies()) {
    if (e->object().tag() == "FighterInterceptor") {
      planes.push_back(e);
    } else {
      e->object().setActive(false);
    }
  }
  ASSERT_FALSE(planes.empty());
  EXPECT_TRUE(fly(60.0, [&] { return store().getInt("LevelComplete", 0) == 1; }));
  for (eng::EnemyHealth* p : planes) EXPECT_TRUE(p->dead());
  EXPECT_TRUE(logged("Complete"));
}

TEST_F(PilotTest, SwapsToTheWeaponThatReachesAFarEnemy) {
  startMission(16);
  clearArena();
  keepEnemies(1);
  eng::EnemyHealth& far = *enemies()[0];
  // Eighty units ahead: beyond the pistol's 60, within the rifle's 120.
  place(far, player().transform().position() + glm::vec3(0, 0, 80), 100);
  const int rifle = weapons().currentSlot();
  // The player has swapped to the pistol before the pilot takes over.
  eng::TouchButton* swap = engine().findPath("ControlCanvas/NextWeapon")->get<eng::TouchButton>();
  swap->Tap();
  frames(40);
  ASSERT_EQ(weapons().currentSlot(), game::Level::kSwapPartnerSlot);
  ASSERT_LT(weapons().current()->range, 80.0f);
  EXPECT_TRUE(fly(3.0, [&] { return weapons().currentSlot() == rifle; }));
  EXPECT_TRUE(fly(15.0, [&] { return far.dead(); }));
}

TEST_F(PilotTest, StandsUpWhenTheLevelStartsLyingDown) {
  startMission(6);
  keepEnemies(0);
  const eng::InputState& input = *player().input.get();
  ASSERT_TRUE(input.proneHold) << "mission 6 starts prone";
  EXPECT_TRUE(fly(1.0, [&] { return !input.proneHold && !input.crouchHold; }));
}

TEST_F(PilotTest, LikeAPersonItReactsAfterAMomentTurnsAtAHandsPaceAndMissesSome) {
  startMission(16);
  clearArena();
  keepEnemies(1);
  eng::EnemyHealth& enemy = *enemies()[0];
  // Straight behind, mid-arena: a person has to turn round to see it.
  player().transform().setPosition({0, 0, 0});
  frames(1);
  place(enemy, {0, 0, -40}, 100000);
  playLikeAPerson();
  // Hit from behind, it turns that way: half round takes more than half a second at a hand's pace.
  eng::DamageInfo d;
  d.amount = 5;
  d.origin = enemy.transform().position() + glm::vec3(0, 1.4f, 0);
  player().applyDamage(d);
  const double before = engine().time().time;
  const eng::WeaponInventory& w = weapons();
  const int shots = w.shotsFired();
  EXPECT_TRUE(fly(5.0, [&] { return w.shotsFired() > shots; }));
  EXPECT_GT(engine().time().time - before, 0.8) << "turned round and reacted first";
  // It fights on, and at forty metres not every shot hits.
  EXPECT_TRUE(fly(20.0, [&] { return w.shotsFired() > shots + 25; }));
  EXPECT_LT(w.enemyHits(), w.shotsFired() - shots);
  EXPECT_GT(w.enemyHits(), 0);
}

TEST_F(PilotTest, LikeAPersonItHidesAndCrouchesWhenHurtUnderFire) {
  startMission(1);
  keepEnemies(1);
  eng::EnemyHealth& enemy = *enemies()[0];
  enemy.object().get<eng::EnemyAI>()->setEnabled(false);
  const glm::vec3 start = player().transform().position();
  place(enemy, start + glm::vec3(0, 0, 30), 100000);
  playLikeAPerson();
  player().hitPoints = 50;
  eng::DamageInfo d;
  d.amount = 5;
  d.origin = enemy.transform().position() + glm::vec3(0, 1.4f, 0);
  player().applyDamage(d);
  EXPECT_TRUE(fly(8.0, [&] { return player().input->crouchHold; }));
  EXPECT_EQ(pilot->coverTaken(), 1);
  // Where it crouches, the enemy's eye does not see the player's.
  eng::RaycastHit hit;
  const glm::vec3 from = enemy.transform().position() + glm::vec3(0, 1.6f, 0);
  fly(0.5, [] { return false; });
  const glm::vec3 to = player().eyePosition() - from;
  ASSERT_TRUE(eng::PhysicsWorld::of(engine()).raycast({from, glm::normalize(to)}, hit, glm::length(to)));
  EXPECT_EQ(hit.object()->getInParent<eng::ShooterPlayer>(), nullptr) << hit.object()->name();
  // No longer hit and healed, it stands up again.
  player().heal(100, false);
  EXPECT_TRUE(fly(6.0, [&] { return !player().input->crouchHold; }));
}

TEST_F(PilotTest, LikeAPersonItRunsFromAnEnemysGrenade) {
  startMission(1);
  clearArena();
  keepEnemies(0);
  playLikeAPerson();
  const glm::vec3 start = player().transform().position();
  eng::GrenadeSpec g;
  g.from = start + glm::vec3(1, 0.3f, 2);
  g.fuseTime = 2.5f;
  g.hurtsEnemies = false;
  eng::spawnGrenade(engine(), g);
  fly(2.4, [] { return false; });
  const glm::vec3 at = player().transform().position();
  EXPECT_GT(glm::length(glm::vec2(at.x - g.from.x, at.z - g.from.z)), 6.0f);
}

// The campaign driver, not the pilot: it presses Skip after a moment of the
// intro, where waiting the briefing out takes several seconds more.
TEST_F(PilotTest, TheBotSkipsTheBriefingAfterAMoment) {
  auto controlsUpAfter = [&](bool withBot) {
    store().setInt("LevelNumber", 1);
    engine().loadScene("Gameplay");
    frames(1);
    std::ostringstream out;
    runner::Autoplay bot(*game, out, {});
    const double start = engine().time().time;
    for (int i = 0; i < 60 * 60; ++i) {
      if (engine().findPath("ControlCanvas")->activeInHierarchy()) break;
      if (withBot) bot.beforeFrame();
      game->step();
    }
    return engine().time().time - start;
  };
  const double waited = controlsUpAfter(false);
  const double skipped = controlsUpAfter(true);
  EXPECT_GT(waited, 5.0);
  EXPECT_GE(skipped, 1.0);
  EXPECT_LT(skipped, 1.5);
}

}  // namespace
