// The window's input in a mission, in this process: keys, mouse and fingers
// arrive as window events and must reach the mission through its virtual
// input and its on-screen controls, as a player's would: moving, firing,
// swapping weapons, grenade and medkit with their stock, crouching, pausing,
// the joystick following a drag, looking by dragging or with the held
// pointer, and focus loss pausing the mission.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "WindowFixture.h"
#include "mission/SmoothMouseLook.h"
#include "platform/input/VirtualInput.h"
#include "platform/shooter/InputState.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/shooter/WeaponInventory.h"
#include "render/WindowGame.h"

namespace render {
namespace {

// Reference-canvas points of the mission's controls (the window is half size).
const glm::vec2 kFire{1175, 555};
const glm::vec2 kJoystick{170, 550};
const glm::vec2 kMedkit{1200, 140};
const glm::vec2 kOpenLeft{400, 250};    // the 3D view, left half
const glm::vec2 kOpenRight{800, 250};   // the 3D view, right half

class MissionWindowTest : public testing::WindowFixture {
 protected:
  void SetUp() override {
    open();
    frames(2);
    game_->store().setInt("LevelNumber", 0);  // mission 1 with the plain starter: no scripted intro
    engine().loadScene("Gameplay");
    frames(150);  // past the level's intro: the controls are up
    ASSERT_NE(state(), nullptr);
    ASSERT_TRUE(shown("ControlCanvas"));
    player().invulnerable = true;
  }

  eng::InputState* state() { return engine().findObjectOfType<eng::InputState>(); }
  eng::ShooterPlayer& player() { return *engine().findObjectOfType<eng::ShooterPlayer>(); }
  eng::VirtualInput& input() { return *engine().find<eng::VirtualInput>(); }
  game::SmoothMouseLook& look() { return *engine().findObjectOfType<game::SmoothMouseLook>(); }
  int slot() { return engine().findObjectOfType<eng::WeaponInventory>()->currentSlot(); }
};

TEST_F(MissionWindowTest, KeysMoveFireSwapThrowHealCrouchAndPause) {
  // W walks ahead for as long as it is held.
  const glm::vec3 start = player().transform().position();
  key(SDLK_w, true);
  frames(1);
  EXPECT_EQ(input().getAxis("Vertical"), 1.0f);
  EXPECT_EQ(state()->moveY, 1.0f);
  frames(30);
  key(SDLK_w, false);
  frames(1);
  EXPECT_EQ(state()->moveY, 0.0f);
  EXPECT_GT(glm::length(player().transform().position() - start), 0.5f);

  // Space fires while held; a tap between two frames still fires once.
  key(SDLK_SPACE, true);
  frames(1);
  EXPECT_TRUE(state()->firePress);
  key(SDLK_SPACE, false);
  frames(1);
  EXPECT_FALSE(state()->firePress);

  const int before = slot();
  tap(SDLK_q);
  EXPECT_NE(slot(), before) << "Q swaps the weapon";

  // G throws through the on-screen grenade button, which counts it off.
  const int grenades = saved("wAmmo12");
  ASSERT_GT(grenades, 0);
  tap(SDLK_g);
  EXPECT_EQ(saved("wAmmo12"), grenades - 1);

  // H uses a medkit through its interface button.
  const int medkits = saved("wAmmo13");
  ASSERT_GT(medkits, 0);
  player().invulnerable = false;
  player().applyDamage(40.0f);
  player().invulnerable = true;
  frames(1);
  tap(SDLK_h);
  frames(1);
  EXPECT_EQ(player().hitPoints, 100.0f);
  EXPECT_EQ(saved("wAmmo13"), medkits - 1);

  tap(SDLK_c);
  EXPECT_TRUE(state()->crouchHold);

  tap(SDLK_ESCAPE);
  EXPECT_TRUE(shown("MissionCanvas/PausePanel"));
  EXPECT_EQ(engine().time().timeScale, 0.0);
  // Escape again backs out: of the settings to the pause panel, then to play.
  ASSERT_TRUE(find("MissionCanvas/PausePanel/SettingsButton")->get<eng::ui::Button>()->press());
  frames(1);
  tap(SDLK_ESCAPE);
  EXPECT_FALSE(shown("MissionCanvas/SettingsPanel"));
  EXPECT_TRUE(shown("MissionCanvas/PausePanel"));
  tap(SDLK_ESCAPE);
  EXPECT_FALSE(shown("MissionCanvas/PausePanel"));
  EXPECT_EQ(engine().time().timeScale, 1.0);
}

TEST_F(MissionWindowTest, FingersWorkTheTouchControlsAndLookOnTheViewsRightHalf) {
  // A finger on the on-screen FIRE button holds fire until it lifts.
  finger(SDL_FINGERDOWN, 6, kFire);
  frames(1);
  EXPECT_TRUE(state()->firePress);
  EXPECT_EQ(state()->lookX, 0.0f);
  finger(SDL_FINGERUP, 6, kFire);
  frames(1);
  EXPECT_FALSE(state()->firePress);

  // A finger on the joystick: the stick follows its drag, and lets go with it.
  finger(SDL_FINGERDOWN, 7, kJoystick);
  frames(1);
  finger(SDL_FINGERMOTION, 7, kJoystick + glm::vec2(90, 0));
  frames(1);
  EXPECT_NEAR(state()->moveX, 1.0f, 0.05f);
  EXPECT_NEAR(state()->moveY, 0.0f, 0.05f);
  finger(SDL_FINGERMOTION, 7, kJoystick + glm::vec2(0, -45));
  frames(1);
  EXPECT_NEAR(state()->moveX, 0.0f, 0.05f);
  EXPECT_NEAR(state()->moveY, 0.5f, 0.05f);
  finger(SDL_FINGERUP, 7, kJoystick + glm::vec2(0, -45));
  frames(1);
  EXPECT_EQ(state()->moveY, 0.0f);

  // A finger dragged on the right half turns the view (x right, y up) and fires nothing.
  finger(SDL_FINGERDOWN, 8, kOpenRight);
  frames(1);
  finger(SDL_FINGERMOTION, 8, kOpenRight + glm::vec2(60, -20));
  frames(1);
  EXPECT_GT(state()->lookX, 0.0f);
  EXPECT_GT(state()->lookY, 0.0f);
  EXPECT_FALSE(state()->firePress);
  finger(SDL_FINGERUP, 8, kOpenRight + glm::vec2(60, -20));
  frames(1);
  // On the left half a finger's drag turns nothing.
  finger(SDL_FINGERDOWN, 9, kOpenLeft);
  frames(1);
  finger(SDL_FINGERMOTION, 9, kOpenLeft + glm::vec2(60, 0));
  frames(1);
  EXPECT_EQ(state()->lookX, 0.0f);
  finger(SDL_FINGERUP, 9, kOpenLeft + glm::vec2(60, 0));
  frames(1);

  // The medkit is an interface button (usable once the player is hurt): a
  // tap there is a click on it, not a shot.
  const int medkits = saved("wAmmo13");
  player().invulnerable = false;
  player().applyDamage(30.0f);
  player().invulnerable = true;
  frames(1);
  finger(SDL_FINGERDOWN, 10, kMedkit);
  frames(1);
  EXPECT_FALSE(state()->firePress);
  finger(SDL_FINGERUP, 10, kMedkit);
  frames(2);
  EXPECT_EQ(saved("wAmmo13"), medkits - 1);
  EXPECT_EQ(player().hitPoints, 100.0f);
}

TEST_F(MissionWindowTest, TheHeldPointerLooksByMovingAndFiresWithItsButtonUntilThePause) {
  // In play the view holds the pointer: no cursor, so the mouse's button
  // fires wherever it is (even over a control) and its movement turns the
  // view, at once (raw mouse look, the default).
  ASSERT_TRUE(window_->viewHoldsPointer());
  mouse(SDL_MOUSEBUTTONDOWN, kMedkit);
  frames(1);
  EXPECT_TRUE(state()->firePress);
  mouseTo({0, 0}, {-20, 10});
  const float yaw = look().rotationX;
  frames(1);
  EXPECT_EQ(state()->mouseLookX, -20.0f);
  EXPECT_EQ(state()->mouseLookY, -10.0f);  // the mouse moved down: the view turns down
  EXPECT_EQ(state()->lookX, 0.0f) << "not a touch";
  EXPECT_FLOAT_EQ(look().rotationX, yaw - 20.0f * window_->settings().mouseSensitivity());
  EXPECT_TRUE(state()->firePress);
  mouse(SDL_MOUSEBUTTONUP, kMedkit);
  frames(1);
  EXPECT_FALSE(state()->firePress);

  // Paused, the pointer is free again and a click works the pause panel.
  tap(SDLK_ESCAPE);
  frames(1);
  ASSERT_TRUE(shown("MissionCanvas/PausePanel"));
  EXPECT_FALSE(window_->viewHoldsPointer());
  eng::GameObject* resume = engine().findPath("MissionCanvas/PausePanel/ResumeButton");
  ASSERT_NE(resume, nullptr);
  const eng::ui::Rect r = resume->get<eng::ui::UiRect>()->rect();
  const glm::vec2 centre(r.x + r.w / 2, r.y + r.h / 2);
  mouseTo(centre);
  mouse(SDL_MOUSEBUTTONDOWN, centre);
  frames(1);
  mouse(SDL_MOUSEBUTTONUP, centre);
  frames(2);
  EXPECT_FALSE(shown("MissionCanvas/PausePanel"));
  EXPECT_EQ(engine().time().timeScale, 1.0);
  EXPECT_FALSE(state()->firePress);
  EXPECT_TRUE(window_->viewHoldsPointer()) << "playing again";
}

TEST_F(MissionWindowTest, FocusLossLetsGoOfEverythingAndPausesTheMission) {
  key(SDLK_w, true);
  finger(SDL_FINGERDOWN, 3, kFire);
  frames(1);
  ASSERT_TRUE(state()->firePress);
  ASSERT_EQ(state()->moveY, 1.0f);
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  frames(2);
  EXPECT_TRUE(shown("MissionCanvas/PausePanel"));
  EXPECT_EQ(engine().time().timeScale, 0.0);
  EXPECT_FALSE(state()->firePress);
  EXPECT_EQ(state()->moveY, 0.0f);
}

TEST_F(MissionWindowTest, KeysShowBesideTheButtonsUntilAFingerTouchesTheScreen) {
  auto hint = [&](const std::string& path) { return find(path + "/Text")->get<eng::ui::Text>(); };
  mouseTo({400, 250});
  frames(1);
  ASSERT_TRUE(hint("ControlCanvas/FireKey")->enabled());
  EXPECT_EQ(hint("ControlCanvas/FireKey")->text, "Space");
  EXPECT_EQ(hint("ControlCanvas/MoveKeys")->text, "W A S D");
  EXPECT_EQ(hint("FpsCanvas/Consumables/GrenadeKey")->text, "G");
  finger(SDL_FINGERDOWN, 4, kOpenLeft);
  frames(1);
  finger(SDL_FINGERUP, 4, kOpenLeft);
  frames(1);
  EXPECT_FALSE(hint("ControlCanvas/FireKey")->enabled()) << "hidden on touch";
  EXPECT_FALSE(find("ControlCanvas/FireKey")->get<eng::ui::Image>()->enabled());
  // A key bound again shows at once; the keyboard brings the caps back.
  ASSERT_FALSE(window_->settings().bind(eng::Action::Fire, {"F"}));
  tap(SDLK_w);
  EXPECT_TRUE(hint("ControlCanvas/FireKey")->enabled());
  EXPECT_EQ(hint("ControlCanvas/FireKey")->text, "F");
}

TEST_F(MissionWindowTest, TheHowToPlayLineShowsTheFirstTimeTheFirstMissionIsPlayedOnly) {
  ASSERT_TRUE(shown("ControlCanvas/ControlsHint"));
  const std::string line = find("ControlCanvas/ControlsHint/Text")->get<eng::ui::Text>()->text;
  EXPECT_NE(line.find("W A S D"), std::string::npos) << line;
  EXPECT_NE(line.find("Space / Left click"), std::string::npos) << line;
  EXPECT_NE(line.find("Esc"), std::string::npos) << line;
  EXPECT_TRUE(window_->settings().controlsHintShown());
  seconds(12.0);
  EXPECT_FALSE(shown("ControlCanvas/ControlsHint")) << "gone after twelve seconds of play";
  engine().loadScene("Gameplay");
  frames(150);
  ASSERT_TRUE(shown("ControlCanvas"));
  EXPECT_FALSE(shown("ControlCanvas/ControlsHint")) << "not again";
}

}  // namespace
}  // namespace render
