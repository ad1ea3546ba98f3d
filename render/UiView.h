#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Widgets.h"
#include "render/Renderer2D.h"

namespace render {

// What the last frame drew.
struct UiViewStats {
  int canvases = 0;
  int graphics = 0;
};

// Draws the interface from the scene graph: every active canvas in sort
// order, each in hierarchy order (later siblings and children on top), in
// the reference canvas that the Renderer2D maps onto the window.
//  - Image: its colour, or its sprite's icon tinted by it, with its fill.
//  - An object turned about Z (and all on it) is drawn turned about its pivot.
//  - Text: size, alignment, colour and weight, wrapped inside its rectangle.
//  - A control's target graphic is tinted by its ColorBlock for the state
//    the pointers give it (normal, highlighted, pressed, disabled).
//  - Slider: track, fill up to the value and a round handle; Toggle: a box
//    with a check when on; InputField: its text (through its Text, or drawn
//    here when it has none) and a blinking caret while it has the focus.
class UiView {
 public:
  UiView() = default;

  // `pointers` may be null (everything in its normal state); `seconds`
  // drives the caret's blink.
  void draw(const eng::Engine& engine, const eng::ui::PointerInput* pointers, Renderer2D& renderer,
            double seconds);
  const UiViewStats& stats() const { return stats_; }

 private:
  const Texture* sprite(const std::string& name);
  // The texture of pixels the game drew itself, made once per picture.
  const Texture* picture(const std::shared_ptr<const eng::ui::Picture>& picture);
  void drawObject(eng::GameObject& o, Renderer2D& r);
  void drawContent(eng::GameObject& o, Renderer2D& r);
  bool turnsOf(const eng::GameObject& o);
  void drawSlider(const eng::ui::Slider& s, const Rect& rect, Renderer2D& r);
  void drawToggle(const eng::ui::Toggle& t, const Rect& rect, Renderer2D& r);
  void drawInputField(const eng::ui::InputField& f, const Rect& rect, Renderer2D& r);

  std::map<std::string, Texture, std::less<>> sprites_;
  struct PictureTexture {
    std::weak_ptr<const eng::ui::Picture> picture;
    Texture texture;
  };
  std::map<const eng::ui::Picture*, PictureTexture> pictures_;
  std::unordered_map<const eng::ui::Graphic*, eng::ui::Color> tints_;
  struct Turn {
    glm::vec2 pivot;
    float degrees;
  };
  std::vector<Turn> turns_;
  const eng::ui::PointerInput* pointers_ = nullptr;
  double seconds_ = 0.0;
  UiViewStats stats_;
};

// How a Text's alignment and style read for the 2D renderer.
TextStyle textStyleOf(const eng::ui::Text& text, eng::ui::Color colour);
Rect toRect(const eng::ui::Rect& r);

}  // namespace render
