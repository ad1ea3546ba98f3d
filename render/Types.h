#pragma once

#include <algorithm>
#include <functional>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace render {

// RGBA, each channel 0..1.
using Colour = glm::vec4;

// Receives one finished log line from the renderer (no trailing newline).
using LogFn = std::function<void(std::string_view)>;

// A size in whole pixels (windows, framebuffers, images).
struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// An axis-aligned rectangle: top-left corner, width and height, Y growing down.
struct Rect {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;

  float right() const { return x + w; }
  float bottom() const { return y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(glm::vec2 p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }

  Rect intersect(const Rect& o) const {
    float l = std::max(x, o.x);
    float t = std::max(y, o.y);
    float r = std::min(right(), o.right());
    float b = std::min(bottom(), o.bottom());
    return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
  }
};

}  // namespace render
