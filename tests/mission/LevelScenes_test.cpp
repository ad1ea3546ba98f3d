// The level scripts as the mission scene wires them, in the real game: which
// script each mission carries, the fighter planes' deaths reaching level 4's
// script, the Skip button's timed removal.
#include "GameplayFixture.h"

#include <typeinfo>

#include "mission/LevelStarter.h"
#include "mission/Level_1_Controller.h"
#include "mission/Level_2_Controller.h"
#include "mission/Level_3_Controller.h"
#include "mission/Level_4_Controller.h"
#include "mission/Level_5_Controller.h"
#include "mission/Level_6_Controller.h"
#include "mission/Level_7_Controller.h"
#include "mission/Level_8_Controller.h"
#include "mission/Level_9_Controller.h"
#include "platform/shooter/HitZone.h"

namespace mission_test {
namespace {

// Loads the real mission scene and checks how level scripts are chosen, fed and finished. This
// helper walks a level's components and returns the dynamic type of the first one derived from
// LevelScript, or null when there is none, so the first test can compare each mission with a
// table. The air raid tests share a helper that shoots the planes down through their hit zones,
// then read the outcome from the log, the store and the script. The last test only lets time pass.
// The mission number must be in the store before the scene is loaded.
const std::type_info* scriptOf(eng::GameObject& level) {
  for (const auto& c : level.components()) {
    const eng::Component& component = *c;
    if (dynamic_cast<const game::LevelScript*>(&component)) return &typeid(component);
  }
  return nullptr;
}

TEST_F(Gameplay, EveryMissionCarriesItsLayoutsScriptInPlaceOfThePlainStarter) {
  // The index is the mission number. Missions 10 to 13 reuse the scripts of 1 to 4, but the order
  // then breaks: 14 carries script 7, 15 carries script 6 and 16 carries script 8.
  const std::type_info* expected[] = {
      nullptr,
      &typeid(game::Level_1_Controller), &typeid(game::Level_2_Controller), &typeid(game::Level_3_Controller),
      &typeid(game::Level_4_Controller), &typeid(game::Level_5_Controller), &typeid(game::Level_6_Controller),
      &typeid(game::Level_7_Controller), &typeid(game::Level_8_Controller), &typeid(game::Level_9_Controller),
      &typeid(game::Level_1_Controller), &typeid(game::Level_2_Controller), &typeid(game::Level_3_Controller),
      &typeid(game::Level_4_Controller), &typeid(game::Level_7_Controller), &typeid(game::Level_6_Controller),
      &typeid(game::Level_8_Controller)};
  store().setInt("LevelNumber", 1);
  engine().loadScene("Gameplay");
  frames(2);
  for (int n = 0; n <= 16; ++n) {
    eng::GameObject& level = manager()._Levels[static_cast<std::size_t>(n)]->object();
    const std::type_info* script = scriptOf(level);
    // Mission 0 is the one entry without a script, so it must keep the plain starter; elsewhere
    // starter and script exclude each other.
    if (!expected[n]) {
      EXPECT_EQ(script, nullptr) << "mission " << n;
      EXPECT_NE(level.get<game::LevelStarter>(), nullptr) << "mission " << n;
      continue;
    }
    ASSERT_NE(script, nullptr) << "mission " << n;
    EXPECT_EQ(*script, *expected[n]) << "mission " << n;
    EXPECT_EQ(level.get<game::LevelStarter>(), nullptr) << "mission " << n;
    EXPECT_FALSE(level.get<game::Level>()->enabled()) << "mission " << n;
  }
  // The live copy carries its script's scene data with it.
  auto* live = level().object().get<game::Level_1_Controller>();
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->Instructions.size(), 2u);
  ASSERT_EQ(live->InstructionsVoices.size(), 2u);
  EXPECT_GT(live->InstructionsVoices[0]->length, 2.0);
  ASSERT_NE(live->helicopter.get(), nullptr);
  EXPECT_EQ(live->helicopter->scene(), level().object().scene());
  EXPECT_TRUE(live->helicopter->path().starts_with("Level_1/"));
}

// Shoots down every fighter plane of the live level, one each frame.
int shootDownPlanes(eng::Engine& engine, eng::GameObject& level) {
  std::vector<eng::HitZone*> zones;
  // The list is gathered once and holds raw pointers, so no plane still waiting in it may be
  // destroyed by the steps below. Four planes take only 4/60 s.
  level.getAllInChildren<eng::HitZone>(zones);
  int planes = 0;
  for (eng::HitZone* zone : zones) {
    if (zone->object().name() != "FighterInterceptor") continue;
    EXPECT_EQ(zone->object().tag(), "FighterInterceptor");
    eng::DamageInfo shot;
    shot.amount = 1000;
    shot.origin = zone->transform().position() + glm::vec3(0, -5, 0);
    zone->applyDamage(shot);
    ++planes;
    // Stepping between shots puts the deaths in separate frames, so the script has to count them
    // across frames.
    engine.step(1.0 / 60.0);
  }
  return planes;
}

TEST_F(Gameplay, ShootingDownEveryFighterPlaneEndsTheAirRaidWithoutAKill) {
  startMission(4);
  const int planes = shootDownPlanes(engine(), level().object());
  EXPECT_EQ(planes, 3);
  EXPECT_TRUE(log->contains("Complete"));
  // Completion is stored by the time the last plane's frame has run; only the panel waits,
  // appearing within the next 1.1 s.
  EXPECT_EQ(store().getInt("LevelComplete", 0), 1);
  EXPECT_EQ(level().kills(), 0);
  seconds(1.1);
  EXPECT_TRUE(shown("MissionCanvas/CompletePanel"));
  seconds(2.0);  // the wrecks are cleared away
  EXPECT_EQ(engine().findPath("Level_4/Squadron")->childCount(), 0u);
}

TEST_F(Gameplay, MissionThirteenFliesFourPlanesAndEndsOnTheFourth) {
  startMission(13);
  auto* script = level().object().get<game::Level_4_Controller>();
  ASSERT_NE(script, nullptr);
  // Read before the first shot: the script already knows the size of this squadron, four here
  // against three in mission 4.
  EXPECT_EQ(script->planesLeft(), 4);
  EXPECT_EQ(shootDownPlanes(engine(), level().object()), 4);
  EXPECT_EQ(script->planesLeft(), 0);
  EXPECT_EQ(store().getInt("LevelComplete", 0), 1);
}

TEST_F(Gameplay, AnUnpressedSkipButtonGoesOnceTheBriefingIsOver) {
  store().setInt("LevelNumber", 9);
  engine().loadScene("Gameplay");
  frames(3);
  EXPECT_TRUE(shown("Level_9/IntroCanvas/Skip"));
  seconds(11.5);  // the one line is typed and held; the controls are up
  EXPECT_TRUE(shown("ControlCanvas"));
  EXPECT_TRUE(shown("Level_9/IntroCanvas/Skip"));
  // This brings the wait to 13 s after the first three frames, so the removal must fall between
  // 11.5 s and 13 s.
  seconds(1.5);
  EXPECT_EQ(engine().findPath("Level_9/IntroCanvas/Skip"), nullptr);
}

}  // namespace
}  // namespace mission_test
