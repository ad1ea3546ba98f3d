// The airdrop's pose switcher: which models and overlays each switch shows,
// and that positions, not orientations, carry over.
#include <gtest/gtest.h>

#include "mission/CutSceneController.h"
#include "platform/core/Engine.h"

namespace {

// Each model gets its own heading and only the jumping one a position, so a switch that copies the
// orientation too, or copies nothing, shows up.
struct CutSceneControllerTest : ::testing::Test {
  eng::Engine engine;
  eng::GameObject& jumping = engine.create("PlayerJumping");
  eng::GameObject& canopy = engine.create("PlayerWithParachute");
  eng::GameObject& landed = engine.create("PlayerFallOnGround");
  eng::GameObject& blur = engine.create("MotionBlurImage");
  eng::GameObject& white = engine.create("MotionBlurVignette_White");
  game::CutSceneController* poses = nullptr;

  CutSceneControllerTest() {
    canopy.setActive(false);
    landed.setActive(false);
    jumping.transform().setPosition({5, 30, 7});
    canopy.transform().setEulerAngles({0, 45, 0});
    landed.transform().setEulerAngles({0, 90, 0});
    poses = &engine.create("Drop").addWith<game::CutSceneController>([&](game::CutSceneController& c) {
      c.PlayerJumping = &jumping;
      c.PlayerWithParachute = &canopy;
      c.PlayerFallOnGround = &landed;
      c.MotionBlurImage = &blur;
      c.MotionBlurVignette_White = &white;
      // The component starts disabled. Its first run waits for a test to enable it, while direct
      // calls to its methods work all the same.
      c.setEnabled(false);
    });
  }
  // The order is jumping, canopy, landed, blur, white, and the expected lists below follow it.
  std::vector<bool> shown() const {
    return {jumping.activeSelf(), canopy.activeSelf(), landed.activeSelf(), blur.activeSelf(), white.activeSelf()};
  }
};

}  // namespace

TEST_F(CutSceneControllerTest, FirstRunForcesFullSpeed) {
  // Stopped time must not hold back the first run, as that run is what starts the clock again.
  engine.time().timeScale = 0.0;
  engine.step(1.0 / 60.0);
  EXPECT_EQ(engine.time().timeScale, 0.0);  // disabled: not run yet
  poses->setEnabled(true);
  engine.step(1.0 / 60.0);
  EXPECT_EQ(engine.time().timeScale, 1.0);
}

TEST_F(CutSceneControllerTest, OpeningThenLandingSwapsModelsAndOverlays) {
  poses->OpenParachute();
  // Opening leaves the canopy and the white overlay showing. Landing later leaves the landed model
  // alone, with both overlays off.
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false, true}));
  EXPECT_EQ(canopy.transform().position(), glm::vec3(5, 30, 7));
  EXPECT_NEAR(canopy.transform().eulerAngles().y, 45.0f, 1e-3f);

  // The canopy drifts away from where it opened, so the landing proves that it reads the canopy's
  // position and not the jumping model's (5, 30, 7).
  canopy.transform().setPosition({8, 3, 9});
  poses->CloseParachute();
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(landed.transform().position(), glm::vec3(8, 3, 9));
  EXPECT_NEAR(landed.transform().eulerAngles().y, 90.0f, 1e-3f);

  // The second call must not disturb the landed model, although the canopy it takes the position
  // from is hidden by now.
  poses->CloseParachute();  // repeated landings leave the same picture
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(landed.transform().position(), glm::vec3(8, 3, 9));
}
