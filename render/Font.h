#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

// A glyph drawn into an 8-bit coverage bitmap; (left, top) is where its top
// left corner sits relative to the pen on the baseline, Y down.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<std::uint8_t> coverage;
};

// One TrueType face read from a file. Sizes are em sizes: at size 24 the
// font's em square is 24 units tall, in whatever unit the caller works in.
class Font {
 public:
  // nullptr and a reason in error when the file is missing or not a font.
  static std::unique_ptr<Font> load(const std::string& path, std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int glyphIndex(char32_t codepoint) const;
  float ascent(float size) const;
  // Below the baseline, so negative.
  float descent(float size) const;
  float lineHeight(float size) const;
  float advance(int glyph, float size) const;
  float kerning(int left, int right, float size) const;
  GlyphBitmap rasterise(int glyph, float pixelSize) const;

 private:
  Font();
  float scale(float size) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace render
