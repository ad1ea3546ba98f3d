/*
 * Collects keys, touches and look movement as they arrive and publishes them once per frame. The
 * setters change only raw or pending state; step(), run by the engine's Input hook, turns it into
 * the held, down, up and axis values that the getters read, so these stay the same between steps.
 * Keys reach buttons and axes through their bindings, and a touch stays with the control that took
 * it, or turns the view if none did, until it ends.
 */
#include "platform/input/VirtualInput.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/TouchControls.h"
#include "platform/services/DesktopSettings.h"

namespace eng {

VirtualInput& VirtualInput::of(Engine& engine) {
  if (VirtualInput* v = engine.find<VirtualInput>()) return *v;
  // The engine's hook list owns the input, so it lives as long as the engine.
  auto input = std::make_shared<VirtualInput>();
  // With an engine set, bound keys go through the on-screen controls and their gates; without one,
  // setKey sets the virtual button directly.
  input->engine_ = &engine;
  engine.provide(*input);
  engine.addHook(FrameStep::Input, [input] { input->step(); });
  return *input;
}

VirtualInput::VirtualInput() {
  // The keys of the desktop settings' defaults, in lower case: the walking
  // keys drive the stick's axes, the others press the buttons they stand for.
  for (const ActionInfo& a : actions()) {
    for (std::string_view k : a.defaults) {
      if (k.empty()) continue;
      std::string key(k);
      // Only the case changes: "Left Shift" is bound as "left shift", space included.
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      switch (a.action) {
        case Action::Forward: bindKeyToAxis(key, "Vertical", 1.0f); break;
        case Action::Back: bindKeyToAxis(key, "Vertical", -1.0f); break;
        case Action::Right: bindKeyToAxis(key, "Horizontal", 1.0f); break;
        case Action::Left: bindKeyToAxis(key, "Horizontal", -1.0f); break;
        default:
          if (!a.button.empty()) bindKey(key, std::string(a.button));
      }
    }
  }
}

VirtualInput::Button& VirtualInput::button(std::string_view name) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
  return it->second;
}

// A name not seen before reads as not held, and asking does not create an entry.
bool VirtualInput::getButton(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.held;
}

bool VirtualInput::getButtonDown(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.down;
}

bool VirtualInput::getButtonUp(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.up;
}

float VirtualInput::getAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second.value;
}

bool VirtualInput::getKey(std::string_view key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && it->second.held;
}

bool VirtualInput::getKeyDown(std::string_view key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && it->second.down;
}

void VirtualInput::setButton(std::string_view name, bool down) {
  Button& b = button(name);
  // Only a change from up to down counts as a press, so repeated down calls while held add
  // nothing. Letting go leaves the mark in place for step() to find.
  if (down && !b.raw) b.pressedSinceStep = true;
  b.raw = down;
}

void VirtualInput::setAxis(std::string_view name, float value) {
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
  it->second.raw = std::clamp(value, -1.0f, 1.0f);
}

void VirtualInput::setKey(std::string_view key, bool down) {
  auto it = keys_.find(key);
  if (it == keys_.end()) it = keys_.emplace(std::string(key), Button{}).first;
  if (down && !it->second.raw) it->second.pressedSinceStep = true;
  // The raw state must be stored before the axis is refreshed below, because refreshKeyAxis reads
  // it.
  it->second.raw = down;
  if (auto b = keyButtons_.find(key); b != keyButtons_.end()) {
    if (engine_) {
      // The control may refuse the press, in which case the key reads as held while its button
      // does not.
      pressNamedButton(*engine_, b->second, down);
    } else {
      setButton(b->second, down);
    }
  }
  if (auto a = keyAxes_.find(key); a != keyAxes_.end()) refreshKeyAxis(a->second.axis);
}

void VirtualInput::bindKey(std::string key, std::string buttonName) { keyButtons_[std::move(key)] = std::move(buttonName); }

void VirtualInput::bindKeyToAxis(std::string key, std::string axis, float value) {
  keyAxes_[std::move(key)] = KeyAxis{std::move(axis), value};
}

void VirtualInput::refreshKeyAxis(const std::string& axis) {
  // Summed afresh from the held keys, so opposite keys cancel to 0, and two keys for the same
  // direction give 2, which setAxis cuts to 1. Releasing one of those two leaves the axis at 1.
  float sum = 0;
  for (const auto& [key, binding] : keyAxes_) {
    if (binding.axis != axis) continue;
    auto k = keys_.find(key);
    if (k != keys_.end() && k->second.raw) sum += binding.value;
  }
  setAxis(axis, sum);
}

void VirtualInput::touchBegan(int id, glm::vec2 position) {
  // Ends an earlier touch with the same id, so an id has at most one entry and its old control is
  // let go.
  touchEnded(id);
  // The control enabled last is asked first; one that refuses in touchDown passes the touch on to
  // those before it.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TouchControl* c = *it;
    if (c->acceptsTouch(position) && c->touchDown(position)) {
      touches_.push_back(Touch{id, position, Ref<TouchControl>(c), false});
      return;
    }
  }
  // A touch no control took becomes a look touch and stays one, even if it later slides over a
  // button.
  touches_.push_back(Touch{id, position, {}, true});
}

void VirtualInput::touchMoved(int id, glm::vec2 position) {
  for (Touch& t : touches_) {
    if (t.id != id) continue;
    const glm::vec2 delta = position - t.last;
    t.last = position;
    if (t.look) {
      // Screen y is flipped so that moving up is positive: a move of (10, -20) at scale 2 adds (5,
      // 10). The lower limit keeps a scale of 0 from dividing by zero.
      addLook(glm::vec2(delta.x, -delta.y) / std::max(1e-3f, touchLookScale));
    } else if (TouchControl* c = t.control.get()) {
      c->touchDrag(position);
    }
    return;
  }
}

void VirtualInput::touchEnded(int id) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
  if (it == touches_.end()) return;
  // The reference is copied and the entry erased before touchUp runs, since that call may lead
  // back to forgetTouches and change the list, leaving `it` invalid.
  Ref<TouchControl> control = it->control;
  touches_.erase(it);
  if (TouchControl* c = control.get()) c->touchUp();
}

void VirtualInput::step() {
  // A press since the last step counts for this frame even if it was let go
  // again, and it is a new press even if the button was held last frame.
  auto advance = [](Button& b) {
    // A press and release between two steps gives held and down now, then up on the next step. A
    // button held last frame, let go and pressed again gives down without up.
    const bool was = b.held;
    b.held = b.raw || b.pressedSinceStep;
    b.down = b.pressedSinceStep;
    b.up = !b.held && was;
    b.pressedSinceStep = false;
  };
  for (auto& [name, b] : buttons_) advance(b);
  for (auto& [name, k] : keys_) advance(k);
  for (auto& [name, a] : axes_) a.value = a.raw;
  // Pending movement is handed over and cleared, so it counts for one frame only.
  look_ = pendingLook_;
  pendingLook_ = glm::vec2(0.0f);
  mouseLook_ = pendingMouseLook_;
  pendingMouseLook_ = glm::vec2(0.0f);
}

void VirtualInput::addControl(TouchControl& c) {
  if (std::find(controls_.begin(), controls_.end(), &c) == controls_.end()) controls_.push_back(&c);
}

void VirtualInput::removeControl(TouchControl& c) {
  // No touchUp is called here; the controls reset their own state in onDisable before they get
  // this far.
  std::erase(controls_, &c);
  forgetTouches(c);
}

void VirtualInput::forgetTouches(const TouchControl& c) {
  // The finger may still be on the screen, but with its entry gone its moves and its end do
  // nothing until a new touch begins. Look touches carry no control and are kept.
  std::erase_if(touches_, [&](const Touch& t) { return t.control.get() == &c; });
}

}  // namespace eng
