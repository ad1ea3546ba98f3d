/*
 * Turns touches and named presses into virtual buttons and axes. A control registers with the
 * VirtualInput when enabled, which then offers it touches; buttons and stick write their state
 * back there. Disabling a control first lets go of what it holds and then unregisters it, and that
 * order matters because unregistering drops its touches without a touchUp.
 */
#include "platform/input/TouchControls.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/PointerInput.h"

namespace eng {

// --- pressing a button by its name ----------------------------------------------

bool pressNamedButton(Engine& engine, std::string_view name, bool down) {
  std::vector<TouchButton*> touch;
  for (TouchButton* b : engine.findObjectsOfType<TouchButton>(true))
    if (b->buttonName == name) touch.push_back(b);
  if (!touch.empty()) {
    if (!down) {
      // Every button of the name is released, since the one that took the press may no longer be
      // the first usable one; release() does nothing on those not pressed.
      for (TouchButton* b : touch) b->release();
      return true;
    }
    // The first usable button decides alone. One already held reports success without running
    // onDown a second time.
    for (TouchButton* b : touch)
      if (b->usable()) return b->pressed() || b->press();
    return false;
  }
  // An interface button acts on the press, so letting go has nothing to do and succeeds.
  if (ui::Button* b = ui::findVisibleButton(engine, name)) return !down || b->press();
  for (const ui::Button* b : engine.findObjectsOfType<ui::Button>(true))
    if (b->object().name() == name) return !down;  // there, but not usable now
  VirtualInput::of(engine).setButton(name, down);
  return true;
}

// --- TouchControl ------------------------------------------------------------

VirtualInput& TouchControl::input() const { return VirtualInput::of(engine()); }

bool TouchControl::acceptsTouch(glm::vec2 p) const {
  const ui::UiRect* r = object().get<ui::UiRect>();
  return r && usable() && r->rect().contains(p);
}

void TouchControl::onEnable() { input().addControl(*this); }

void TouchControl::onDisable() {
  // Looks the input up with find() because input() would create one when the engine has none,
  // which is pointless while shutting a control down.
  if (VirtualInput* v = engine().find<VirtualInput>()) v->removeControl(*this);
}

// --- TouchButton ---------------------------------------------------------------

bool TouchButton::usable() const {
  if (!isActiveAndEnabled()) return false;
  if (const ui::Selectable* g = gate.get(); g && !g->interactable) return false;
  if (const ui::Graphic* s = surface.get(); s && !s->raycastTarget) return false;
  return true;
}

bool TouchButton::press() {
  if (!usable()) return false;
  pressed_ = true;
  // The pressed state is set before onDown runs, so a bound call that releases or hides this
  // button finds a press to undo.
  input().setButton(buttonName, true);
  onDown.invoke();
  return true;
}

void TouchButton::release() {
  if (!pressed_) return;
  pressed_ = false;
  input().setButton(buttonName, false);
}

void TouchButton::Tap() {
  // Both calls fall between two input steps; VirtualInput remembers the press, so the button still
  // reads as held for one frame.
  if (press()) release();
}

void TouchButton::SetReleased() {
  pressed_ = false;
  // Unlike release(), this clears the virtual button even when pressed_ was false, and drops the
  // finger so that its later moves and its end do not reach the button.
  if (VirtualInput* v = engine().find<VirtualInput>()) {
    v->setButton(buttonName, false);
    v->forgetTouches(*this);
  }
}

void TouchButton::onDisable() {
  SetReleased();
  TouchControl::onDisable();
}

const MethodTable& TouchButton::methodTable() {
  static const MethodTable t{method("Tap", &TouchButton::Tap), method("SetReleased", &TouchButton::SetReleased)};
  return t;
}

// --- TouchJoystick -------------------------------------------------------------

bool TouchJoystick::touchDown(glm::vec2 p) {
  // The home position is taken only when the stick is not yet held; otherwise a second touch would
  // record the displaced knob as home.
  if (ui::UiRect* k = knob.get(); k && !held_) knobHome_ = k->position;
  held_ = true;
  touchDrag(p);
  return true;
}

void TouchJoystick::touchDrag(glm::vec2 p) {
  const ui::UiRect* r = object().get<ui::UiRect>();
  if (!r) return;
  const ui::Rect box = r->rect();
  const glm::vec2 centre(box.x + box.w * 0.5f, box.y + box.h * 0.5f);
  // With a range of 80, a touch 40 pixels right of centre gives 0.5 and one 120 pixels away is cut
  // to 1. The floor of 1 prevents division by zero.
  glm::vec2 offset = (p - centre) / std::max(1.0f, range);
  if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
  // Screen y grows downward while the axis is positive upward, so only the axis value is flipped;
  // the knob keeps the screen offset.
  apply({offset.x, -offset.y});
  if (ui::UiRect* k = knob.get(); k && held_) k->position = knobHome_ + offset * range;
}

void TouchJoystick::touchUp() {
  apply({0.0f, 0.0f});
  if (ui::UiRect* k = knob.get(); k && held_) k->position = knobHome_;
  held_ = false;
}

void TouchJoystick::onDisable() {
  // apply() would create a missing VirtualInput, hence the check first.
  if (engine().find<VirtualInput>()) touchUp();
  TouchControl::onDisable();
}

void TouchJoystick::apply(glm::vec2 v) {
  value_ = v;
  input().setAxis(horizontalAxis, v.x);
  input().setAxis(verticalAxis, v.y);
}

}  // namespace eng
