// The helicopter flight: twelve scaled seconds, then the jump in one frame.
#include <gtest/gtest.h>

#include "mission/ChopperPlaneController.h"
#include "mission/CutSceneController.h"
#include "platform/core/Engine.h"
#include "support/FixedStep.h"

namespace {

using testsupport::kDt;

// Sets up the moment before the flight: the player sits inside the helicopter, hidden like the
// overlays, and the pose switcher waits disabled until the jump enables it.
struct ChopperPlaneControllerTest : ::testing::Test {
  eng::Engine engine;
  eng::GameObject& chopper = engine.create("ChopperPlane");
  // Two levels below the helicopter, so the player moves, turns and hides with it until detached.
  eng::GameObject& player = engine.create("Player", &engine.create("Seat", &chopper));
  eng::GameObject& blur = engine.create("MotionBlurImage");
  eng::GameObject& black = engine.create("MotionBlurVignette_Black");
  eng::GameObject& white = engine.create("MotionBlurVignette_White");
  game::CutSceneController* poses = nullptr;

  ChopperPlaneControllerTest() {
    chopper.transform().setPosition({0, 200, 0});
    chopper.transform().setEulerAngles({0, 90, 0});
    player.transform().localPosition = {1, -1, 0};
    for (eng::GameObject* o : {&player, &blur, &black, &white}) o->setActive(false);
    // Starts at half speed so that the test can see the first run set the scale to 1.
    engine.time().timeScale = 0.5;
    eng::Engine::Batch batch(engine);
    eng::GameObject& drop = engine.create("Drop");
    drop.addWith<game::ChopperPlaneController>([&](game::ChopperPlaneController& c) {
      c.ChopperPlane = &chopper;
      c.Player = &player;
      c.MotionBlurImage = &blur;
      c.MotionBlurVignette_Black = &black;
      c.MotionBlurVignette_White = &white;
    });
    poses = &drop.addWith<game::CutSceneController>([](game::CutSceneController& c) { c.setEnabled(false); });
  }
};

}  // namespace

TEST_F(ChopperPlaneControllerTest, FliesTwelveSecondsThenJumps) {
  engine.step(kDt);
  EXPECT_TRUE(black.activeSelf());
  EXPECT_EQ(engine.time().timeScale, 1.0);
  // Taken while the player is still seated, to compare with the place after the jump.
  const glm::vec3 seatWorld = player.transform().position();
  // Together with the step above this makes 720 frames. The twelve seconds count from frame 1, so
  // at 60 frames a second they are up in frame 721.
  for (int f = 2; f <= 720; ++f) engine.step(kDt);
  EXPECT_TRUE(chopper.activeSelf());
  EXPECT_FALSE(player.activeSelf());
  EXPECT_FALSE(poses->enabled());

  engine.step(kDt);  // frame 721: 12 s after the first run
  EXPECT_FALSE(black.activeSelf());
  EXPECT_TRUE(blur.activeSelf());
  EXPECT_TRUE(white.activeSelf());
  // The player has to leave the helicopter's hierarchy, since a child of a hidden object is not
  // shown even when it is active itself.
  EXPECT_EQ(player.parent(), nullptr);
  EXPECT_TRUE(player.activeInHierarchy());  // shown although the helicopter is hidden
  EXPECT_FALSE(chopper.activeSelf());
  EXPECT_TRUE(poses->enabled());
  // Detaching keeps the world pose: the player stays where the seat held it and keeps the
  // helicopter's 90 degree heading. Keeping the local values would drop it near the origin.
  EXPECT_LT(glm::length(player.transform().position() - seatWorld), 1e-4f);
  EXPECT_NEAR(player.transform().eulerAngles().y, 90.0f, 1e-3f);
}

// A thousand frames are well past the 720 of the flight, but at a time scale of 0 none of them
// counts towards the twelve seconds.
TEST_F(ChopperPlaneControllerTest, PausedGameHoldsTheHelicopterInTheAir) {
  engine.step(kDt);
  engine.time().timeScale = 0.0;
  for (int f = 0; f < 1000; ++f) engine.step(kDt);
  EXPECT_TRUE(chopper.activeSelf());
  EXPECT_FALSE(poses->enabled());
}
