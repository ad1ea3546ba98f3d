#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "render/Font.h"
#include "render/Texture.h"

namespace render {

// Where a rasterised glyph lives in the atlas texture. A glyph with no
// visible pixels (a space) has zero width.
struct AtlasGlyph {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  glm::vec2 uv0{0.0f};
  glm::vec2 uv1{0.0f};
};

// One coverage texture holding every glyph drawn so far, at every size,
// packed in shelves. Glyphs are added on first use; when the texture is full
// the caller draws what it has queued, clears the atlas and asks again.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(int size = 1024);

  // Nothing when the glyph does not fit in the space left.
  std::optional<AtlasGlyph> find(const Font& font, int fontId, float pixelSize, int glyph);
  void clear();

  const Texture& texture() const { return texture_; }
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  int size_;
  Texture texture_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
};

}  // namespace render
