// The scripted objectives: the destination markers of levels 2, 3 and 9, the
// bomb-planting agent of level 8, and level 4's fighter planes; and level 4's
// intro with its missile launches on the fixed 60 Hz clock, with and without
// Skip.
#include <gtest/gtest.h>

#include <array>

#include "LevelScriptRig.h"
#include "mission/Level_2_Controller.h"
#include "mission/Level_3_Controller.h"
#include "mission/Level_4_Controller.h"
#include "mission/Level_8_Controller.h"
#include "mission/Level_9_Controller.h"
#include "mission/ShootMissile.h"

namespace {

using leveltest::after;
using leveltest::LevelRig;
using leveltest::Frames;

// Calls EnemyDead `deaths` times and reports after each call whether the marker shows.
template <class S>
std::vector<bool> markerAfterEachDeath(int deaths, eng::Ref<eng::GameObject> S::*marker) {
  // Each call builds its own rig, so the script's death count begins afresh for every level tried.
  LevelRig rig;
  eng::Ref<eng::GameObject> shownMarker;
  // The member pointer lets one helper serve scripts that spell the marker's name differently, as
  // level 9 does with its capital D.
  auto& script = rig.build<S>({"ab"}, [&](S& s) { s.*marker = shownMarker = rig.object("Destination"); });
  // One frame runs before the first death so that the script's own start is over when counting
  // begins.
  rig.step();
  std::vector<bool> out;
  for (int i = 0; i < deaths; ++i) {
    script.EnemyDead();
    out.push_back(shownMarker->activeSelf());
    if (shownMarker->activeSelf()) shownMarker->setActive(false);  // so a second firing would show
  }
  return out;
}

std::vector<bool> firesOnlyAt(int death, int deaths) {
  std::vector<bool> out(static_cast<std::size_t>(deaths), false);
  // Deaths count from 1 and the vector from 0: firesOnlyAt(5, 8) sets index 4 of eight entries.
  // The death must lie between 1 and deaths, or the write would miss the vector.
  out[static_cast<std::size_t>(death - 1)] = true;
  return out;
}

// Each run goes on two deaths past the expected one. As the helper hides the marker after a hit, a
// script firing on every later death too would give extra true entries.
TEST(LevelObjectivesTest, EachDestinationMarkerAppearsOnExactlyItsDeath) {
  EXPECT_EQ(markerAfterEachDeath<game::Level_2_Controller>(8, &game::Level_2_Controller::destinationParticle),
            firesOnlyAt(5, 8));
  EXPECT_EQ(markerAfterEachDeath<game::Level_3_Controller>(8, &game::Level_3_Controller::destinationParticle),
            firesOnlyAt(6, 8));
  EXPECT_EQ(markerAfterEachDeath<game::Level_9_Controller>(9, &game::Level_9_Controller::DestinationParticle),
            firesOnlyAt(7, 9));
}

TEST(LevelObjectivesTest, LevelTwosFifthDeathStandsTheCompanionUp) {
  LevelRig rig;
  eng::Animator* companion = nullptr;
  auto& script = rig.build<game::Level_2_Controller>({"ab"}, [&](game::Level_2_Controller& s) {
    companion = &rig.engine.create("Companion").add<eng::Animator>();
    companion->setBool("Sit", true);
    s.CompanionAnimator = companion;
  });
  rig.step();
  for (int i = 0; i < 4; ++i) script.EnemyDead();
  EXPECT_TRUE(companion->getBool("Sit"));
  script.EnemyDead();
  EXPECT_FALSE(companion->getBool("Sit"));
  // Sitting is restored by hand so that a sixth death which cleared it again would be noticed.
  companion->setBool("Sit", true);
  script.EnemyDead();
  EXPECT_TRUE(companion->getBool("Sit"));
}

TEST(LevelObjectivesTest, LevelEightCountsEveryDeathSendsTheAgentOnTheSeventhAndEndsThreeSecondsLater) {
  LevelRig rig;
  eng::Ref<eng::GameObject> agent;
  auto& script = rig.build<game::Level_8_Controller>(
      {"ab"}, [&](game::Level_8_Controller& s) { s.AgentForBombPlant = agent = rig.object("Agent"); });
  rig.step();
  Frames deathFrames;
  for (int i = 1; i <= 9; ++i) {
    // The deaths fall in frames 10, 20 and so on to 90, which puts the seventh in frame 70.
    rig.runTo(10 * static_cast<std::uint64_t>(i));
    script.EnemyDead();
    deathFrames.push_back(rig.frame());
    // The count has to be the newest log entry right after the call, so EnemyDead may log nothing
    // after it.
    EXPECT_EQ(rig.log.back().text, std::to_string(i) + "__");
    EXPECT_EQ(agent->activeSelf(), i >= 7) << "after death " << i;
  }
  // Completion is due at about frame 250. Frame 400 leaves room for a second one, which deaths
  // eight and nine would bring at about 260 and 270.
  rig.runTo(400);
  EXPECT_EQ(rig.logged("Level Completed"), Frames{after(70, 3.0)});
  EXPECT_EQ(rig.store.getInt("LevelComplete", -1), 1);
}

// Level 4 with its three missiles on launchers and the planes' camera.
struct Level4Scene {
  // The rig is declared first and so destroyed last, after the references into its engine.
  LevelRig rig;
  game::Level_4_Controller* script = nullptr;
  eng::Camera* planesCamera = nullptr;
  eng::Ref<eng::GameObject> fadeOut, fadeIn, clouds;
  std::array<eng::AutoMover*, 3> movers{};
  std::array<game::ShootMissile*, 3> steering{};

  explicit Level4Scene(int planes, bool withMissiles = true) {
    script = &rig.build<game::Level_4_Controller>({"ab"}, [&](game::Level_4_Controller& s) {
      planesCamera = &rig.engine.create("PlanesCamera").add<eng::Camera>();
      s.planesCamera = planesCamera;
      s.FadeOut = fadeOut = rig.object("FadeOut");
      s.FadeIn = fadeIn = rig.object("FadeIn");
      s.CloudsParticle = clouds = rig.object("Clouds");
      s.NumberfighterPlane = planes;
      // Without missiles the movers stay null, so launches() must not be called on such a scene.
      if (!withMissiles) return;
      eng::GameObject& launcher = rig.engine.create("Launcher", rig.levelObject);
      launcher.transform().setPosition({5, 2, 0});
      for (std::size_t i = 0; i < 3; ++i) {
        eng::GameObject& m = rig.engine.create("Missile_" + std::to_string(i + 1), &launcher);
        // The launcher stands at x = 5 and the missiles at local x = 0, 1 and 2, so their world x
        // is 5, 6 and 7.
        m.transform().localPosition = {static_cast<float>(i), 0, 0};
        movers[i] = &m.add<eng::AutoMover>();
        movers[i]->setEnabled(false);
        steering[i] = &m.add<game::ShootMissile>();
        steering[i]->setEnabled(false);
        s.missile.emplace_back(movers[i]);
      }
    });
    // Fog is switched on beforehand so that the level's start has something to switch off.
    rig.engine.renderSettings().fog = true;
  }

  // Steps to frame `last`, noting each frame in which a missile's mover is
  // switched on; the mover is switched off again so a second launch shows.
  std::array<Frames, 3> launches(std::uint64_t last) {
    std::array<Frames, 3> out;
    // Counting begins at the rig's present frame, so launches from earlier frames are not
    // reported.
    while (rig.frame() < last) {
      rig.step();
      for (std::size_t i = 0; i < 3; ++i)
        if (movers[i]->enabled()) {
          out[i].push_back(rig.frame());
          movers[i]->setEnabled(false);
        }
    }
    return out;
  }
};

TEST(Level4Test, WithoutSkipTheLevelStartsAtSevenSecondsAndTheMissilesLeaveAtTenThirteenAndSixteen) {
  Level4Scene scene(3);
  LevelRig& rig = scene.rig;
  rig.step();
  EXPECT_TRUE(scene.fadeIn->activeSelf() && scene.clouds->activeSelf());
  // Stops one frame short of the five-second mark, about frame 300, so the next step alone must
  // bring the fade-out.
  rig.runTo(after(1, 5.0) - 1);
  EXPECT_FALSE(scene.fadeOut->activeSelf());
  rig.step();
  EXPECT_TRUE(scene.fadeOut->activeSelf());
  EXPECT_FALSE(rig.level->enabled());
  const std::uint64_t start = rig.until([&] { return rig.level->enabled(); });
  EXPECT_EQ(start, after(1, 7.0));
  EXPECT_FALSE(scene.planesCamera->enabled());
  EXPECT_FALSE(scene.clouds->activeSelf());
  EXPECT_FALSE(rig.engine.renderSettings().fog);

  const auto launched = scene.launches(after(1, 20.0));
  // The launches follow the level's start by 3, 6 and 9 seconds; with the start at 7 s that gives
  // 10, 13 and 16.
  EXPECT_EQ(launched[0], Frames{after(1, 10.0)});
  EXPECT_EQ(launched[1], Frames{after(1, 13.0)});
  EXPECT_EQ(launched[2], Frames{after(1, 16.0)});
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(scene.movers[i]->object().parent(), nullptr);  // off the launcher, in place
    EXPECT_TRUE(scene.steering[i]->enabled());
  }
  // The third missile's world x is still 5 + 2 = 7 after it leaves its parent, so detaching keeps
  // the world position and not the local one.
  EXPECT_FLOAT_EQ(scene.movers[2]->transform().position().x, 7.0f);
}

TEST(Level4Test, SkipBeforeFiveSecondsStartsTheLevelAtOnceAndTheScheduledIntroEndDoesNothing) {
  Level4Scene scene(3);
  LevelRig& rig = scene.rig;
  rig.runTo(120);
  scene.script->Skip();
  EXPECT_TRUE(rig.level->enabled());
  EXPECT_FALSE(rig.engine.renderSettings().fog);
  EXPECT_TRUE(rig.controlsShown());
  scene.clouds->setActive(true);  // a second start would hide them again
  // Frame 1500 lies well past about 961, where the last launch of an unskipped intro would fall,
  // so a leftover start would add second entries.
  const auto launched = scene.launches(1500);
  EXPECT_EQ(launched[0], Frames{after(120, 3.0)});
  EXPECT_EQ(launched[1], Frames{after(120, 6.0)});
  EXPECT_EQ(launched[2], Frames{after(120, 9.0)});
  EXPECT_FALSE(scene.fadeOut->activeSelf());
  EXPECT_TRUE(scene.clouds->activeSelf());
}

TEST(Level4Test, SkipBetweenFiveAndSevenSecondsRunsEveryLaunchStepTwice) {
  Level4Scene scene(3);
  LevelRig& rig = scene.rig;
  // Frame 360 lies between the fade-out at about 301 and the scheduled start at about 421, which
  // is then too late to be dropped.
  rig.runTo(360);
  EXPECT_TRUE(scene.fadeOut->activeSelf());
  scene.script->Skip();
  const auto launched = scene.launches(1500);
  const std::uint64_t second = after(1, 7.0);
  // Skip's start gives a first launch at about frame 540 and the scheduled start one at about 601;
  // the other two missiles show the same gap of 61 frames.
  EXPECT_EQ(launched[0], (Frames{after(360, 3.0), after(second, 3.0)}));
  EXPECT_EQ(launched[1], (Frames{after(360, 6.0), after(second, 6.0)}));
  EXPECT_EQ(launched[2], (Frames{after(360, 9.0), after(second, 9.0)}));
}

TEST(Level4Test, AMissingMissileIsPassedOver) {
  Level4Scene scene(3, false);
  // Frame 1200 is past the last launch step at 16 s, so all three steps have run against an empty
  // missile list.
  scene.rig.runTo(1200);
  EXPECT_TRUE(scene.rig.level->enabled());
}

TEST(Level4Test, TheLastFighterPlaneEndsTheMissionOnce) {
  Level4Scene scene(3);
  LevelRig& rig = scene.rig;
  rig.step();
  scene.script->FighterPlaneDestroyed();
  scene.script->FighterPlaneDestroyed();
  EXPECT_TRUE(rig.logged("Complete").empty());
  EXPECT_EQ(rig.store.getInt("LevelComplete", -1), 0);
  scene.script->FighterPlaneDestroyed();
  // Only one frame has been stepped, so the mission has to complete inside the third call and not
  // in a later frame.
  EXPECT_EQ(rig.logged("Complete"), Frames{1});
  EXPECT_EQ(rig.logged("Level Completed"), Frames{1});
  EXPECT_EQ(rig.store.getInt("LevelComplete", -1), 1);
  scene.script->FighterPlaneDestroyed();
  EXPECT_EQ(rig.logged("Complete").size(), 1u);
  // The count goes on below zero after the mission ends; completion belongs to reaching exactly
  // zero, which is why a fourth plane does not repeat it.
  EXPECT_EQ(scene.script->planesLeft(), -1);
}

TEST(Level4Test, WithNoPlanesTheMissionNeverEndsThroughThePlanes) {
  Level4Scene scene(0);
  LevelRig& rig = scene.rig;
  rig.step();
  for (int i = 0; i < 5; ++i) scene.script->FighterPlaneDestroyed();
  // Starting from 0, the first call already gives -1, so the count passes no zero on its way to
  // -5.
  EXPECT_EQ(scene.script->planesLeft(), -5);
  EXPECT_TRUE(rig.logged("Complete").empty());
  EXPECT_EQ(rig.store.getInt("LevelComplete", -1), 0);
}

}  // namespace
