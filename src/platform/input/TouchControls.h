// The on-screen controls that a touch holds: buttons that feed a virtual
// button by name, and the joystick that feeds two axes. They sit on
// interface objects and take touches inside their rectangle while they are
// enabled on an active object; hiding one lets go of whatever it held.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/Widgets.h"

namespace eng {

class Engine;
class VirtualInput;

// Presses (`down`) or lets go of the on-screen button called `name` as a
// touch would, with the same gates: through the scene's TouchButton of that
// name (shown or hidden; the first usable one takes the press), else through
// the topmost usable interface button whose name or label reads it; only a
// name that no control of the scene carries sets the virtual button itself.
// Every key and every scripted press goes through here, so none can skip a
// gate a touch would meet. False when the scene has the button and it
// refused the press (hidden, or its gate closed).
bool pressNamedButton(Engine& engine, std::string_view name, bool down);

class TouchControl : public Component {
 public:
  // Whether the player can touch it now.
  virtual bool usable() const { return isActiveAndEnabled(); }
  // Whether a touch starting at `p` (reference pixels) lands on it.
  bool acceptsTouch(glm::vec2 p) const;
  // A touch took the control; false when it refuses the touch.
  virtual bool touchDown(glm::vec2 p) = 0;
  virtual void touchDrag(glm::vec2) {}
  virtual void touchUp() = 0;

  void onEnable() override;
  void onDisable() override;

 protected:
  TouchControl() = default;
  TouchControl(const TouchControl& o) : Component(o) {}
  VirtualInput& input() const;
};

// A button such as "Fire" or "Next Weapon": while pressed, the virtual
// button of its name is held. A press also runs the calls bound to onDown.
class TouchButton : public Behaviour<TouchButton, TouchControl> {
 public:
  std::string buttonName;
  ui::UiEvent onDown;
  // When set, the button works only while this control is interactable.
  Ref<ui::Selectable> gate;
  // When set, the button takes touches only while this picture catches the pointer.
  Ref<ui::Graphic> surface;

  bool usable() const override;
  bool pressed() const { return pressed_; }
  // Held down as a touch would hold it; false when it is not usable.
  bool press();
  // Let go (the touch ended).
  void release();
  // Down for one frame.
  void Tap();
  // Released at once: the button reports no press until it is touched again.
  void SetReleased();

  bool touchDown(glm::vec2) override { return press(); }
  void touchUp() override { release(); }
  void onDisable() override;

  static const MethodTable& methodTable();

 private:
  bool pressed_ = false;
};

// The on-screen stick: a touch's offset from the stick's centre, up to
// `range` reference pixels, sets the two axes (-1..1, up and right positive).
class TouchJoystick : public Behaviour<TouchJoystick, TouchControl> {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float range = 80.0f;
  // Moved with the stick, when set.
  Ref<ui::UiRect> knob;

  glm::vec2 value() const { return value_; }
  bool touchDown(glm::vec2 p) override;
  void touchDrag(glm::vec2 p) override;
  void touchUp() override;
  void onDisable() override;

 private:
  void apply(glm::vec2 v);
  glm::vec2 value_{0.0f};
  glm::vec2 knobHome_{0.0f};
  bool held_ = false;
};

}  // namespace eng
