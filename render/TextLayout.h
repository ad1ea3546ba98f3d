#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "render/Font.h"
#include "render/Types.h"

namespace render {

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextBlockStyle {
  float size = 24.0f;
  HAlign horizontal = HAlign::Left;
  VAlign vertical = VAlign::Top;
  // Breaks lines at spaces (or inside a word too long for a line) to fit the box width.
  bool wrap = false;
  // Multiplies the font's own line height.
  float lineSpacing = 1.0f;
};

// A glyph of laid-out text with its pen position on the baseline.
struct PlacedGlyph {
  int glyph = 0;
  glm::vec2 pen{0.0f};
};

// Where every glyph of a text goes inside a box. Units are whatever the size
// and box are given in: reference pixels to measure, screen pixels to draw.
struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<float> lineWidths;
  // Width of the widest line and height from the first line's ascent to the last line's descent.
  glm::vec2 size{0.0f};
  // The block's top-left corner after alignment.
  glm::vec2 origin{0.0f};
};

// Lines break at '\n' and, when wrapping, where the box gets too narrow.
// Trailing spaces do not count toward a line's width or alignment.
TextLayout layoutText(const Font& font, std::u32string_view text, const TextBlockStyle& style, const Rect& box);

}  // namespace render
