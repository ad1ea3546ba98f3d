#pragma once

#include "platform/core/Component.h"

namespace game {

// Scrolls the water's texture layers (of a shape or a model) with game time; the offsets grow
// without bound (texture coordinates wrap in the drawing).
class UVScroller_water : public eng::Behaviour<UVScroller_water> {
 public:
  float scrollSpeed = 0.1f;
  void update() override;
};

}  // namespace game
