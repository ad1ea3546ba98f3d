/*
 * Packs rasterised glyphs into one square texture, left to right on shelves stacked in growing y.
 * A lookup tries the cache first; on a miss the font's bitmap is copied in at the shelf cursor and
 * remembered. Clearing resets cache, cursor and texels together, so entries handed out earlier no
 * longer describe the texture.
 */
#include "render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {

namespace {

constexpr int kPadding = 1;

}  // namespace

// Glyphs are drawn at whole pixels, one texel to a pixel.
GlyphAtlas::GlyphAtlas(int size)
    : size_(size), texture_(size, size, Texture::Format::R8, Texture::Filter::Nearest) {
  clear();
}

void GlyphAtlas::clear() {
  glyphs_.clear();
  shelfX_ = kPadding;
  shelfY_ = kPadding;
  shelfHeight_ = 0;
  std::vector<std::uint8_t> zero(static_cast<std::size_t>(size_) * size_, 0);
  texture_.update(0, 0, size_, size_, zero.data());
}

std::optional<AtlasGlyph> GlyphAtlas::find(const Font& font, int fontId, float pixelSize, int glyph) {
  auto quarterPixels = static_cast<std::uint64_t>(std::lround(pixelSize * 4.0f)) & 0xFFFFFFu;
  // Font id in the top 8 bits, quarter pixels in the next 24, glyph in the low 32. Size 12.3 gives
  // lround(49.2) = 49, so it shares the entry of 12.25.
  std::uint64_t key = (static_cast<std::uint64_t>(fontId & 0xFF) << 56) | (quarterPixels << 32) |
                      static_cast<std::uint32_t>(glyph);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  GlyphBitmap bitmap = font.rasterise(glyph, pixelSize);
  AtlasGlyph entry;
  if (bitmap.width > 0 && bitmap.height > 0) {
    if (bitmap.width + 2 * kPadding > size_ || bitmap.height + 2 * kPadding > size_) {
      // Too big for any atlas: draw nothing rather than fail forever.
      glyphs_.emplace(key, entry);
      return entry;
    }
    if (shelfX_ + bitmap.width + kPadding > size_) {
      shelfY_ += shelfHeight_ + kPadding;
      shelfX_ = kPadding;
      shelfHeight_ = 0;
    }
    // Not cached, unlike the oversized case, so the glyph can be placed after a clear().
    if (shelfY_ + bitmap.height + kPadding > size_) return std::nullopt;
    texture_.update(shelfX_, shelfY_, bitmap.width, bitmap.height, bitmap.coverage.data());
    entry.width = bitmap.width;
    entry.height = bitmap.height;
    entry.left = bitmap.left;
    entry.top = bitmap.top;
    const auto s = static_cast<float>(size_);
    entry.uv0 = {shelfX_ / s, shelfY_ / s};
    entry.uv1 = {(shelfX_ + bitmap.width) / s, (shelfY_ + bitmap.height) / s};
    shelfX_ += bitmap.width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, bitmap.height);
  }
  glyphs_.emplace(key, entry);
  return entry;
}

}  // namespace render
