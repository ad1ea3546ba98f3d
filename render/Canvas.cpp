/*
 * Fixes the scale, offset and visible area that CanvasTransform's conversions use.
 */
#include "render/Canvas.h"

#include <algorithm>

namespace render {

CanvasTransform::CanvasTransform(Size framebuffer, CanvasScaling scaling) {
  // At least one pixel each way, so scale_ is never zero and toCanvas() can divide by it.
  const glm::vec2 fb(std::max(framebuffer.width, 1), std::max(framebuffer.height, 1));
  if (scaling == CanvasScaling::MatchHeight) {
    scale_ = fb.y / kReferenceSize.y;
    offset_ = {0.0f, 0.0f};
    visible_ = fb / scale_;
  } else {
    scale_ = std::min(fb.x / kReferenceSize.x, fb.y / kReferenceSize.y);
    offset_ = (fb - kReferenceSize * scale_) * 0.5f;
    visible_ = kReferenceSize;
  }
}

}  // namespace render
