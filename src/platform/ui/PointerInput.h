// The player's pointers on the interface: the mouse and each finger on the
// touch screen. Positions are in canvas space (1280 x 720 reference pixels,
// origin top left); whoever owns the screen converts to it first. The window
// feeds real events; tests feed positions directly.
//
// A pointer reaches the topmost active object that contains it and catches
// pointers: canvases by sort order, then hierarchy order (later siblings and
// children above earlier ones), which is also the order the window draws in.
// An object catches pointers when it has an enabled Graphic that is a
// raycast target, or an enabled Slider or Toggle (the window draws their
// track and box itself, so they need no picture). The nearest Selectable on
// that object or its ancestors (up to its canvas) is the control it works;
// an object with none in between blocks whatever lies beneath it. A Modal
// panel blocks everything beneath it, also outside its rectangle.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Ref.h"
#include "platform/ui/Widgets.h"

namespace eng {
class Engine;
}

namespace eng::ui {

// The active canvases, bottom first: by sort order, ties in scene order
// (persistent objects first). Nested canvases are listed on their own.
std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine);

// Every active object of the canvas that has a UiRect, parents before
// children, siblings in order; nested canvases and what lies below them are
// left to their own turn.
void forEachUiObject(const Canvas& canvas, const std::function<void(GameObject&)>& visit);

// The topmost object that catches pointers at a canvas point, or null.
GameObject* targetAt(const Engine& engine, glm::vec2 point);
// The control a pointer at that point works: the nearest Selectable on the
// topmost target or its ancestors up to its canvas, or null.
Selectable* selectableAt(const Engine& engine, glm::vec2 point);

// The topmost usable button whose object is called `name` or whose label
// reads it (letter case ignored), or null: how a key finds "Pause".
Button* findVisibleButton(const Engine& engine, std::string_view name);

// How a control looks right now.
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// Hover, press, release, drag and focus for any number of pointers.
class PointerInput {
 public:
  // The mouse is pointer 0 and keeps hovering between presses; fingers use
  // other ids and exist only while down.
  static constexpr int kMouse = 0;

  explicit PointerInput(Engine& engine) : engine_(engine) {}

  void move(int pointer, glm::vec2 point);
  // Goes down: presses the control under it, jumps a slider to it, and ends
  // editing of a focused input field that it is not on.
  void press(int pointer, glm::vec2 point);
  // Goes up: a press and release on the same usable control is a click
  // (Button::press, a toggle flips, an input field takes the focus).
  void release(int pointer, glm::vec2 point);
  // The pointer left without a click (window lost focus, touch cancelled).
  void cancel(int pointer);

  SelectionState stateOf(const Selectable& control) const;
  // The control's colour for its state, from its ColorBlock.
  Color tintOf(const Selectable& control) const;
  // Whether any pointer is over this control (for the mouse) or holds it.
  bool hovered(const Selectable& control) const;

  // --- text entry into the focused input field ---
  InputField* focused() const { return focus_.get(); }
  // Adds UTF-8 text at the end, up to the field's character limit (which
  // the field counts in bytes) and never part of a character.
  void typeText(std::string_view utf8);
  // Removes the last character.
  void erase();
  // Confirms the text (onEndEdit) and drops the focus: Enter or a press
  // elsewhere. A field that leaves the screen loses the focus silently.
  void endEdit();
  void focus(InputField& field);

 private:
  struct Pointer {
    glm::vec2 position{0.0f};
    bool down = false;
    Ref<Selectable> over;
    Ref<Selectable> pressed;
  };
  void dragSlider(Slider& slider, glm::vec2 point) const;
  void dropStaleFocus();

  Engine& engine_;
  std::map<int, Pointer> pointers_;
  Ref<InputField> focus_;
};

}  // namespace eng::ui
