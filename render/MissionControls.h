#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <SDL_keycode.h>
#include <glm/vec2.hpp>

namespace runner {
class Game;
}

namespace render {

// The desktop player's mission controls: W A S D (and the arrow keys) for
// the on-screen joystick's axes, single keys for the on-screen buttons, the
// left mouse button on the 3D view for firing, and the mouse's movement
// while the game holds the pointer for looking. Collected from window events
// during a frame and handed over once per frame, so a key pressed and let go
// between two frames still counts as one press.
class MissionControls {
 public:
  // One frame's worth: the keys' axes in -1..1 (and whether they changed
  // since the last frame, so a joystick held on screen keeps its value while
  // no key moves), look in reference-canvas pixels (y down) moved this frame,
  // each button that is held, and the presses and releases since the last
  // frame (each button's in the order they happened).
  struct Frame {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    bool movementChanged = false;
    glm::vec2 look{0.0f};
    std::map<std::string, bool> buttons;
    std::vector<std::pair<std::string, bool>> changes;
  };

  // The on-screen button a key stands for, or null.
  static const char* buttonFor(SDL_Keycode key);

  void key(SDL_Keycode key, bool down);
  // The left mouse button held down on the 3D view.
  void mouseFire(bool down);
  void look(glm::vec2 delta) { look_ += delta; }
  // Focus lost: nothing stays held (the next frame lets go of what was).
  void releaseAll();

  // This frame's controls; the look movement starts again from zero.
  Frame take();

 private:
  bool held(const std::string& button) const;

  std::map<SDL_Keycode, bool> keys_;
  bool mouseFire_ = false;
  std::set<std::string> wentDown_;
  std::map<std::string, bool> reported_;
  float lastHorizontal_ = 0.0f;
  float lastVertical_ = 0.0f;
  glm::vec2 look_{0.0f};
};

// THE PLACE WHERE THE MISSION INPUT IS WIRED. Called once per frame from the
// window's input step, before the virtual input's own step, with that
// frame's controls:
//  - the axes go to the virtual input's "Horizontal" and "Vertical" when a
//    key changed them; the look (y turned up) to its look input;
//  - a button goes down and up through the scene's on-screen touch button of
//    that name when there is one (as a finger would press it, so its own
//    calls run too; nothing when none is usable), else through a visible
//    interface button of that name ("Medkit"), else straight to the virtual
//    button.
// Does nothing while the game has no virtual input.
void feedVirtualInput(runner::Game& game, const MissionControls::Frame& frame);

}  // namespace render
