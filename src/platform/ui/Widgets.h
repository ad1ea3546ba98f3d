// The interface widgets: canvas, rectangles, texts, images, buttons, sliders,
// toggles and input fields. They hold state; drawing them is the window's
// job, pressing them is the player's (or a script's, through the same calls).
//
// Canvas space is the 1280 x 720 reference canvas, origin at the top left,
// y down. A UiRect is placed inside its parent's rectangle by anchors (0..1
// of the parent, (0,0) = top left), a pivot, a position and a size, in
// reference pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEvent.h"

namespace eng::ui {

using Color = glm::vec4;
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

class Modal;

// The root of a screen's widgets; draws over the 3D view in sort order.
class Canvas : public Behaviour<Canvas> {
 public:
  int sortOrder = 0;
  // The modal dialogs open on this canvas, first opened first.
  const std::vector<Ref<Modal>>& openModals() const { return modals_; }

 private:
  friend class Modal;
  std::vector<Ref<Modal>> modals_;
};

// A dialog that must be answered before anything else: while its object is
// active, every control of its canvas under `covers` (the whole canvas when
// empty) that lies outside the dialog is not usable, for a pointer, a key or
// a script alike. Everything drawn before it is dimmed by `shade`, and a
// pointer anywhere outside the dialog reaches nothing beneath it.
class Modal : public Behaviour<Modal> {
 public:
  Ref<GameObject> covers;
  Color shade{0.0f, 0.0f, 0.0f, 0.6f};
  // Whether the control on `o` is one this dialog holds back now.
  bool blocks(const GameObject& o) const;

  void onEnable() override;
  void onDisable() override;

 private:
  Ref<Canvas> canvas_;
};

class UiRect : public Behaviour<UiRect> {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0.0f, 0.0f};  // pivot's offset from the anchor point (or anchor box)
  glm::vec2 size{100.0f, 100.0f};  // added to the anchor box's size

  // This rectangle in canvas space.
  Rect rect() const;
};

// Base of what can be seen: a colour and whether it catches the pointer.
class Graphic : public Component {
 public:
  Color color = kWhite;
  bool raycastTarget = true;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Behaviour<Text, Graphic> {
 public:
  std::string text;
  float fontSize = 28.0f;
  bool bold = false;
  TextAlign align = TextAlign::Center;
  // A rim around every letter (none while see-through), so the text reads on any ground.
  Color outline{0, 0, 0, 0};
  float outlineWidth = 2.0f;
  Text() { raycastTarget = false; }
  Text(const Text&) = default;
};

// Pixels the game draws itself (a weapon's icon from its model): RGBA8,
// first row at the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // When set, the picture is made by this the first time painted() is
  // asked for (its size and pixels are known only then): a picture that
  // nothing draws, as in a headless game, is never painted.
  std::function<Picture()> paint;
  // The picture as it is drawn, painted now if it was not yet. From one
  // thread at a time.
  const Picture& painted() const;

 private:
  mutable std::shared_ptr<const Picture> made_;
};

// An image's picture: a name the window maps to a drawing (or pixels of its
// own, drawn instead when set), and its size in pixels.
struct Sprite {
  std::string name;
  glm::vec2 pixelSize{64.0f, 64.0f};
  Color tint = kWhite;
  std::shared_ptr<const Picture> picture;
};
using SpriteRef = std::shared_ptr<const Sprite>;

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Behaviour<Image, Graphic> {
 public:
  SpriteRef sprite;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  // Sizes the image's rectangle to its sprite's own pixel size.
  void setNativeSize();
};

struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// A control that can be usable or not; its target graphic shows the state.
class Selectable : public Component {
 public:
  bool interactable = true;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;
  // Active on screen, usable and not held back by an open modal dialog:
  // what a player can press.
  bool usable() const;

 protected:
  Selectable() = default;
  Selectable(const Selectable&) = default;
};

class Button : public Behaviour<Button, Selectable> {
 public:
  UiEvent onClick;
  // Presses the button as a player would; false when it is not usable.
  bool press();
};

class Slider : public Behaviour<Slider, Selectable> {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  UiEvent onValueChanged;
  float value() const { return value_; }
  // Moves the slider, clamped to its range; calls onValueChanged on a change.
  void setValue(float v);
  void setValueWithoutNotify(float v);

 private:
  float clampValue(float v) const;
  float value_ = 0.0f;
};

class Toggle : public Behaviour<Toggle, Selectable> {
 public:
  UiEvent onValueChanged;
  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on) { isOn_ = on; }

 private:
  bool isOn_ = true;
};

class InputField : public Behaviour<InputField, Selectable> {
 public:
  Ref<Text> textComponent;
  std::size_t characterLimit = 0;  // 0: no limit
  UiEvent onEndEdit;
  const std::string& text() const { return text_; }
  void setText(std::string t);
  // Typing done: sets the text and calls onEndEdit with it.
  void submit(std::string t);

 private:
  std::string text_;
};

}  // namespace eng::ui
