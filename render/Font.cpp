/*
 * Reads a TrueType face with stb_truetype and answers questions about its glyphs. load() is the
 * way to get a Font; it keeps the file's bytes and the vertical metrics in font units, and the
 * other methods convert to the caller's size through scale() on each call.
 */
#include "render/Font.h"

#include <fstream>
#include <iterator>

// The real rectangle packer must be seen first: Dear ImGui's font builder
// shares stb_truetype's packing structures with it, and without it
// stb_truetype compiles a smaller stand-in with a different layout.
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace render {

// info points into data instead of copying it, so data must stay unchanged for as long as the font
// is used.
struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here because deleting Impl needs its full definition, which the header lacks.
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open font file " + path;
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot call it.
  std::unique_ptr<Font> font(new Font());
  font->impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto& d = font->impl_->data;
  // Index 0 picks the first face when the file is a collection. An empty file skips the call and
  // fails the check below.
  int offset = d.empty() ? -1 : stbtt_GetFontOffsetForIndex(d.data(), 0);
  if (offset < 0 || d.size() < 12 || stbtt_InitFont(&font->impl_->info, d.data(), offset) == 0) {
    error = "not a TrueType font: " + path;
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->impl_->info, &font->impl_->ascent, &font->impl_->descent, &font->impl_->lineGap);
  return font;
}

float Font::scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&impl_->info, size); }

int Font::glyphIndex(char32_t codepoint) const {
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
}

float Font::ascent(float size) const { return impl_->ascent * scale(size); }
float Font::descent(float size) const { return impl_->descent * scale(size); }
// descent is negative, so subtracting it adds its depth. Ascent 1900, descent -500 and no gap make
// 2400 units; with 2048 to the em, size 24 gives 28.125.
float Font::lineHeight(float size) const { return (impl_->ascent - impl_->descent + impl_->lineGap) * scale(size); }

float Font::advance(int glyph, float size) const {
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
  return advance * scale(size);
}

float Font::kerning(int left, int right, float size) const {
  return stbtt_GetGlyphKernAdvance(&impl_->info, left, right) * scale(size);
}

GlyphBitmap Font::rasterise(int glyph, float pixelSize) const {
  GlyphBitmap out;
  float s = scale(pixelSize);
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, s, s, &x0, &y0, &x1, &y1);
  // A glyph with no outline, such as a space, returns an empty bitmap; its advance still comes
  // from advance().
  if (x1 <= x0 || y1 <= y0) return out;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.left = x0;
  out.top = y0;
  out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  // The stride equals the width, so rows are packed with no padding.
  stbtt_MakeGlyphBitmap(&impl_->info, out.coverage.data(), out.width, out.height, out.width, s, s, glyph);
  return out;
}

}  // namespace render
