// Mission 10's airdrop in the mission scene: the canopy is steered with the
// on-screen stick, and the drop is the intro's, so the level's start (at the
// intro's end or at Skip) ends what is left of it.
#include "GameplayFixture.h"

#include <glm/geometric.hpp>

#include "platform/input/VirtualInput.h"

namespace mission_test {
namespace {

constexpr int kAirdropMission = 10;

class Airdrop : public Gameplay {
 protected:
  void load() {
    store().setInt("LevelNumber", kAirdropMission);
    engine().loadScene("Gameplay");
    frames(2);
  }
  // Runs frames until `path` is shown, at most `limit` seconds.
  bool until(const std::string& path, double limit) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      eng::GameObject* o = engine().findPath(path);
      if (o && o->activeInHierarchy()) return true;
      frames(1);
    }
    return false;
  }
};

TEST_F(Airdrop, TheCanopyIsSteeredWithTheStick) {
  load();
  ASSERT_TRUE(until("Paratrooper/PlayerWithParachute", 20));
  frames(1);
  EXPECT_TRUE(shown("Level_10/IntroCanvas/CanopyControls/Joystick"));
  eng::Transform& canopy = at("Paratrooper/PlayerWithParachute").transform();
  eng::VirtualInput& input = eng::VirtualInput::of(engine());

  // Forward: ten units a second along the canopy's heading, sinking two.
  const glm::vec3 before = canopy.position();
  input.setAxis("Vertical", 1.0f);
  seconds(1.0);
  input.setAxis("Vertical", 0.0f);
  frames(1);
  const glm::vec3 moved = canopy.position() - before;
  EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)), 10.0f, 0.5f);
  EXPECT_NEAR(moved.y, -2.0f * 61 / 60, 0.1f);

  // Right: fifty degrees a second about its own up axis.
  const glm::vec3 heading = canopy.forward();
  input.setAxis("Horizontal", 1.0f);
  seconds(1.0);
  input.setAxis("Horizontal", 0.0f);
  const float turned = glm::degrees(std::acos(std::clamp(glm::dot(heading, canopy.forward()), -1.0f, 1.0f)));
  EXPECT_NEAR(turned, 50.0f, 2.0f);
  EXPECT_TRUE(log->contains("Not Pressing"));

  // Landed, the stick goes with the canopy.
  ASSERT_TRUE(until("Paratrooper/PlayerFallOnGround", 20));
  EXPECT_FALSE(shown("Level_10/IntroCanvas/CanopyControls"));
}

// After Skip the player plays at once; the drop used to go on behind them:
// the jump at twelve seconds brought its dark and blurred overlays over the
// player's view and a falling model into the arena for some 26 seconds.
TEST_F(Airdrop, SkipEndsTheDropSoNothingOfItCoversThePlayersView) {
  load();
  frames(30);
  EXPECT_TRUE(shown("Level_10/IntroCanvas/MotionBlurVignette_Black"));
  ASSERT_TRUE(at("Level_10/IntroCanvas/Skip").get<eng::ui::Button>()->press());
  frames(2);
  EXPECT_FALSE(shown("Level_10/IntroCanvas/MotionBlurVignette_Black"));
  for (int second = 1; second <= 30; ++second) {
    seconds(1.0);
    SCOPED_TRACE(second);
    EXPECT_TRUE(shown("Player"));
    for (const char* overlay : {"MotionBlurVignette_Black", "MotionBlurImage", "MotionBlurVignette_White"})
      EXPECT_FALSE(shown(std::string("Level_10/IntroCanvas/") + overlay)) << overlay;
    eng::GameObject* rig = engine().findPath("Paratrooper");
    EXPECT_TRUE(!rig || !rig->activeInHierarchy());
  }
}

}  // namespace
}  // namespace mission_test
