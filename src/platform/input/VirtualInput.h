// The player's input as the game reads it: virtual buttons and axes by name
// ("Fire", "Next Weapon", "Horizontal"...), touch-look deltas and keys.
//
// Feeders (the window's touches and keys, the on-screen controls, headless
// scripts) change the raw state at any time; the frame's input step turns it
// into this frame's state, so that "went down" holds for exactly one frame, a
// press and release between two frames still counts as one press, and a
// release and press again between two frames is a new press.
// The mouse's own look (while the game holds the pointer) comes in counts.
// Touches are in reference-canvas pixels (1280 x 720, y down): a touch that
// starts on an on-screen control belongs to it, any other turns the view.
// Keys are named in lower case ("w", "left shift"); out of the box they are
// the desktop settings' default keys (eng::actions()): w/a/s/d and the
// arrows drive "Vertical" and "Horizontal", space, q, g, h, c, z and left
// shift press "Fire", "Next Weapon", "Throw Grenade", "Medkit", "Crouch",
// "Prone" and "Boost".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Ref.h"

namespace eng {

class Engine;
class TouchControl;

class VirtualInput {
 public:
  // The input of `engine`, made and hooked into its input step on first use.
  static VirtualInput& of(Engine& engine);
  VirtualInput();

  // --- this frame's state ----------------------------------------------
  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;
  float getAxis(std::string_view name) const;
  // Look input of this frame in reference pixels: x to the right, y up.
  glm::vec2 lookDelta() const { return look_; }
  // Mouse look of this frame in counts of mouse movement: x to the right,
  // y up. Kept apart from the touch look: the two turn the view at their
  // own sensitivities, and the mouse need not be smoothed.
  glm::vec2 mouseLookDelta() const { return mouseLook_; }
  bool getKey(std::string_view key) const;
  bool getKeyDown(std::string_view key) const;

  // --- feeding; takes effect at the next input step ---------------------
  void setButton(std::string_view name, bool down);
  void setAxis(std::string_view name, float value);
  void addLook(glm::vec2 delta) { pendingLook_ += delta; }
  void addMouseLook(glm::vec2 counts) { pendingMouseLook_ += counts; }
  // A key: its own state, and the button or axis it is bound to. A bound
  // button is pressed through the scene's on-screen control of that name
  // (pressNamedButton), with the gates a touch meets.
  void setKey(std::string_view key, bool down);
  void bindKey(std::string key, std::string button);
  void bindKeyToAxis(std::string key, std::string axis, float value);

  // Touches. A touch that starts inside a usable on-screen control is that
  // control's until it ends; any other touch turns the view by its movement.
  void touchBegan(int id, glm::vec2 position);
  void touchMoved(int id, glm::vec2 position);
  void touchEnded(int id);
  // Reference pixels of touch movement per unit of look input.
  float touchLookScale = 1.0f;

  // The input step.
  void step();

  // On-screen controls register while they are enabled on an active object.
  void addControl(TouchControl& c);
  void removeControl(TouchControl& c);
  // Drops the touches held by `c` without telling it (the control let go itself).
  void forgetTouches(const TouchControl& c);
  const std::vector<TouchControl*>& controls() const { return controls_; }

 private:
  struct Button {
    bool raw = false;
    bool pressedSinceStep = false;
    bool held = false;
    bool down = false;
    bool up = false;
  };
  struct Axis {
    float raw = 0.0f;
    float value = 0.0f;
  };
  struct KeyAxis {
    std::string axis;
    float value;
  };
  struct Touch {
    int id;
    glm::vec2 last;
    Ref<TouchControl> control;
    bool look;
  };
  void refreshKeyAxis(const std::string& axis);
  Button& button(std::string_view name);

  std::map<std::string, Button, std::less<>> buttons_;
  std::map<std::string, Axis, std::less<>> axes_;
  std::map<std::string, Button, std::less<>> keys_;
  std::map<std::string, std::string, std::less<>> keyButtons_;
  std::map<std::string, KeyAxis, std::less<>> keyAxes_;
  glm::vec2 pendingLook_{0.0f};
  glm::vec2 look_{0.0f};
  glm::vec2 pendingMouseLook_{0.0f};
  glm::vec2 mouseLook_{0.0f};
  std::vector<Touch> touches_;
  std::vector<TouchControl*> controls_;
  Engine* engine_ = nullptr;  // the engine this input is of; none for a bare one
};

}  // namespace eng
