/*
 * Places the glyphs of a text inside a box. The text is first filtered and mapped to glyph
 * indices, then each paragraph is split into lines, and finally every line is measured, aligned
 * and turned into pen positions. The filtered text and the glyph list share one indexing, and
 * lines are ranges into both, so anything that adds or removes characters must happen before the
 * glyphs are looked up.
 */
#include "render/TextLayout.h"

#include <algorithm>

namespace render {

namespace {

// U+3000 is the full-width space of East Asian text. Other Unicode spaces count as visible
// characters and offer no break.
bool isSpace(char32_t c) { return c == U' ' || c == 0x3000; }

// Half-open range of indices into the whole cleaned text, not into its paragraph.
struct Line {
  std::size_t begin;
  std::size_t end;
};

// Splits one paragraph (no '\n' inside) into lines no wider than maxWidth.
void breakParagraph(const Font& font, std::u32string_view para, const std::vector<int>& glyphs, float size,
                    float maxWidth, bool wrap, std::size_t offset, std::vector<Line>& lines) {
  std::size_t start = 0;
  const std::size_t n = para.size();
  // An empty paragraph still yields a line, so blank lines keep their height.
  if (n == 0) {
    lines.push_back({offset, offset});
    return;
  }
  while (start < n) {
    float x = 0.0f;
    int prev = -1;
    std::size_t lastSpace = std::u32string_view::npos;
    std::size_t end = n;
    std::size_t next = n;
    for (std::size_t i = start; i < n; ++i) {
      int g = glyphs[offset + i];
      float step = font.advance(g, size) + (prev >= 0 ? font.kerning(prev, g, size) : 0.0f);
      // The test i > start gives every line at least one character, without which a box narrower
      // than a glyph would loop forever. Spaces never cause a break; they may run past the edge.
      if (wrap && !isSpace(para[i]) && i > start && x + step > maxWidth) {
        // Prefers the last space, which belongs to neither line, and otherwise cuts inside the
        // word. For "ab cd" at 10 per character and a width of 35, 'c' would end at 40, so the
        // lines are "ab" and "cd".
        if (lastSpace != std::u32string_view::npos) {
          end = lastSpace;
          next = lastSpace + 1;
        } else {
          end = i;
          next = i;
        }
        break;
      }
      if (isSpace(para[i])) lastSpace = i;
      x += step;
      prev = g;
    }
    lines.push_back({offset + start, offset + end});
    start = next;
    // A wrapped line starts at its first visible character.
    if (start < n && end != n) {
      while (start < n && isSpace(para[start])) ++start;
    }
  }
}

}  // namespace

TextLayout layoutText(const Font& font, std::u32string_view text, const TextBlockStyle& style, const Rect& box) {
  TextLayout out;
  const float size = std::max(style.size, 0.0f);
  if (text.empty() || size <= 0.0f) {
    out.origin = {box.x, box.y};
    return out;
  }

  // Control characters other than the line break draw nothing.
  std::u32string clean;
  clean.reserve(text.size());
  for (char32_t c : text) {
    if (c == U'\n' || c >= 0x20) clean.push_back(c == U'\t' ? U' ' : c);
  }
  // The entry for a line break is just a filler that keeps the indices aligned; no line range
  // includes it.
  std::vector<int> glyphs(clean.size(), 0);
  for (std::size_t i = 0; i < clean.size(); ++i) glyphs[i] = clean[i] == U'\n' ? 0 : font.glyphIndex(clean[i]);

  std::vector<Line> lines;
  std::size_t paraStart = 0;
  // Runs once more after a final '\n', so "a\n" gives two lines, and a text left empty by the
  // filtering gives one.
  while (true) {
    std::size_t nl = clean.find(U'\n', paraStart);
    std::size_t paraEnd = nl == std::u32string::npos ? clean.size() : nl;
    breakParagraph(font, std::u32string_view(clean).substr(paraStart, paraEnd - paraStart), glyphs, size, box.w,
                   style.wrap, paraStart, lines);
    if (nl == std::u32string::npos) break;
    paraStart = nl + 1;
  }

  const float ascent = font.ascent(size);
  const float descent = font.descent(size);
  const float lineHeight = font.lineHeight(size) * std::max(style.lineSpacing, 0.0f);
  // At least one line exists here, so the unsigned subtraction cannot wrap. Descent counts as
  // negative below the baseline: three lines of height 30, ascent 20 and descent -5 make 2 * 30 +
  // 25 = 85.
  const float blockHeight = static_cast<float>(lines.size() - 1) * lineHeight + (ascent - descent);

  float top = box.y;
  // A block taller than its box gives a negative remainder and sticks out equally above and below.
  if (style.vertical == VAlign::Middle) top = box.y + (box.h - blockHeight) * 0.5f;
  if (style.vertical == VAlign::Bottom) top = box.y + box.h - blockHeight;

  float widest = 0.0f;
  float leftmost = box.x + box.w;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    std::size_t visibleEnd = line.end;
    while (visibleEnd > line.begin && isSpace(clean[visibleEnd - 1])) --visibleEnd;

    // Pens are kept relative to the line's start, because its left edge depends on a width known
    // only after the whole line is measured.
    std::vector<float> xs;
    xs.reserve(line.end - line.begin);
    float x = 0.0f;
    float width = 0.0f;
    int prev = -1;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      int g = glyphs[i];
      if (prev >= 0) x += font.kerning(prev, g, size);
      xs.push_back(x);
      x += font.advance(g, size);
      // Stops growing at the last visible character, so trailing spaces do not shift centred or
      // right-aligned lines.
      if (i < visibleEnd) width = x;
      prev = g;
    }
    float left = box.x;
    if (style.horizontal == HAlign::Centre) left = box.x + (box.w - width) * 0.5f;
    if (style.horizontal == HAlign::Right) left = box.x + box.w - width;
    float baseline = top + ascent + static_cast<float>(li) * lineHeight;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      // Spaces produce no glyph, but their advance is already in the following pens.
      if (isSpace(clean[i])) continue;
      out.glyphs.push_back({glyphs[i], {left + xs[i - line.begin], baseline}});
    }
    out.lineWidths.push_back(width);
    widest = std::max(widest, width);
    leftmost = std::min(leftmost, left);
  }
  out.size = {widest, blockHeight};
  out.origin = {leftmost, top};
  return out;
}

}  // namespace render
