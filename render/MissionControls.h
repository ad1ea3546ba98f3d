#pragma once

#include <map>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <glm/vec2.hpp>

namespace runner {
class Game;
}

namespace render {

// The desktop player's mission controls: W A S D (and the arrow keys) for
// the on-screen joystick's axes, single keys for the on-screen buttons, and
// drags on the screen where no control is (mouse or finger) for looking, as
// a finger drags on a phone. Collected from window events during a frame
// and handed over once per frame.
class MissionControls {
 public:
  // One frame's worth: axes in -1..1, look in reference-canvas pixels moved
  // this frame, and each named button that is held.
  struct Frame {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    glm::vec2 look{0.0f};
    std::map<std::string, bool> buttons;
  };

  // The on-screen button a key stands for, or null.
  static const char* buttonFor(SDL_Keycode key);

  void key(SDL_Keycode key, bool down);
  void look(glm::vec2 delta) { look_ += delta; }
  // Focus lost: nothing stays held.
  void releaseAll();

  // This frame's controls; the look movement starts again from zero.
  Frame take();

 private:
  std::map<SDL_Keycode, bool> keys_;
  glm::vec2 look_{0.0f};
};

// THE PLACE WHERE THE MISSION INPUT IS WIRED. Called once per frame from the
// window's input step with that frame's controls. The input module's
// VirtualInput (axes "Horizontal" and "Vertical", buttons by name, the look
// values of the shooter kit's input state) is not part of this build yet;
// once it is, this function hands it the frame: the two axes, the look delta
// and each button's held state. Until then the controls are collected and
// kept (WindowGame::lastMissionControls) but reach nothing in the game.
void feedVirtualInput(runner::Game& game, const MissionControls::Frame& frame);

}  // namespace render
