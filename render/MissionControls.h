#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/services/DesktopSettings.h"

namespace runner {
class Game;
}

namespace render {

// The desktop player's mission controls, by the key bindings of the desktop
// settings: the walking keys (W A S D and the arrows out of the box) for the
// on-screen joystick's axes, a key for each on-screen button (Space fire, Q
// next weapon, G grenade, H medkit, C crouch, Z prone, left Shift the
// parachute's boost, Enter the intro's Skip; the left mouse button fires),
// and the mouse's movement while the game holds the pointer for looking. The window's own actions (pause, full screen, screenshot) are the
// window's. Collected from window events during a frame and handed over once
// per frame, so a key pressed and let go between two frames still counts as
// one press.
class MissionControls {
 public:
  // One frame's worth: the keys' axes in -1..1 (and whether they changed
  // since the last frame, so a joystick held on screen keeps its value while
  // no key moves), the drag look in reference-canvas pixels and the held
  // pointer's look in mouse counts (both y down) moved this frame, each
  // button that is held, and the presses and releases since the last frame
  // (each button's in the order they happened).
  struct Frame {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    bool movementChanged = false;
    glm::vec2 look{0.0f};
    glm::vec2 mouseLook{0.0f};
    std::map<std::string, bool> buttons;
    std::vector<std::pair<std::string, bool>> changes;
  };

  explicit MissionControls(const eng::DesktopSettings& settings) : settings_(&settings) {}

  // A key or mouse button, by name ("W", "Left Shift", "Mouse Left": the
  // left button held down on the 3D view or anywhere while the game holds the pointer).
  void key(const std::string& name, bool down);
  void look(glm::vec2 delta) { look_ += delta; }
  void mouseLook(glm::vec2 counts) { mouseLook_ += counts; }
  // Focus lost: nothing stays held (the next frame lets go of what was).
  void releaseAll();

  // This frame's controls; the look movement starts again from zero.
  Frame take();

 private:
  bool held(eng::Action a) const;

  const eng::DesktopSettings* settings_;
  // Keys down, by their name in lower case.
  std::set<std::string> down_;
  std::set<std::string> wentDown_;
  std::map<std::string, bool> reported_;
  float lastHorizontal_ = 0.0f;
  float lastVertical_ = 0.0f;
  glm::vec2 look_{0.0f};
  glm::vec2 mouseLook_{0.0f};
};

// THE PLACE WHERE THE MISSION INPUT IS WIRED. Called once per frame from the
// window's input step, before the virtual input's own step, with that
// frame's controls:
//  - the axes go to the virtual input's "Horizontal" and "Vertical" when a
//    key changed them; the drag look (y turned up) to its look input, the
//    held pointer's to its mouse look;
//  - a button goes down and up through the scene's on-screen touch button of
//    that name when there is one (as a finger would press it, so its own
//    calls run too; nothing when none is usable), else through a visible
//    interface button of that name ("Medkit", "Skip"), else straight to the
//    virtual button.
// Does nothing while the game has no virtual input.
void feedVirtualInput(runner::Game& game, const MissionControls::Frame& frame);

}  // namespace render
