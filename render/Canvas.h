#pragma once

#include <glm/vec2.hpp>

#include "render/Types.h"

namespace render {

// The UI is laid out on a 1280x720 reference canvas. How it maps onto a
// framebuffer of another size:
//  - MatchHeight: the canvas is scaled by framebuffer height / 720 and keeps
//    its top-left corner at the framebuffer's; on a wider screen the visible
//    canvas is wider than 1280 (on a narrower one, narrower), so layouts
//    anchored to the right edge should use visibleSize().
//  - Fit: the whole 1280x720 canvas is scaled to fit inside the framebuffer
//    and centred, leaving bars on the two longer sides.
enum class CanvasScaling { MatchHeight, Fit };

// Converts between reference-canvas units and framebuffer pixels.
class CanvasTransform {
 public:
  static constexpr glm::vec2 kReferenceSize{1280.0f, 720.0f};

  CanvasTransform() = default;
  CanvasTransform(Size framebuffer, CanvasScaling scaling);

  float scale() const { return scale_; }
  // Framebuffer pixel of the canvas origin.
  glm::vec2 offset() const { return offset_; }
  // The canvas area that lands inside the framebuffer, from the canvas origin.
  glm::vec2 visibleSize() const { return visible_; }

  glm::vec2 toPixels(glm::vec2 canvas) const { return canvas * scale_ + offset_; }
  glm::vec2 toCanvas(glm::vec2 pixels) const { return (pixels - offset_) / scale_; }
  Rect toPixels(const Rect& r) const {
    glm::vec2 p = toPixels(glm::vec2(r.x, r.y));
    return {p.x, p.y, r.w * scale_, r.h * scale_};
  }

 private:
  float scale_ = 1.0f;
  glm::vec2 offset_{0.0f};
  glm::vec2 visible_ = kReferenceSize;
};

}  // namespace render
