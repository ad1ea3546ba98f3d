/*
 * Follows text from raw bytes to glyph pixels: UTF-8 is decoded to code points, code points are
 * laid out as lines in a box, and a font file is loaded and rasterised. The decoding cases form a
 * table run through one parameterised test and need no font. The layout tests share a fixture that
 * loads the font anew for each test, and most expectations are worked out from the box, the
 * measured line widths and the font's own metrics, so they do not hang on exact glyph sizes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

#include "render/Font.h"
#include "render/TextLayout.h"
#include "render/Utf8.h"

namespace render {
namespace {

// An absolute path: every test that loads this font stops at its ASSERT, with the loader's
// message, on a machine that lacks the file.
const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Utf8Case {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  std::string name;
  std::string bytes;
  std::u32string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Utf8Case. Without it a failure would dump the struct's raw memory.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << "\"" << c.name << "\""; }

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, DecodesOrReplaces) { EXPECT_EQ(decodeUtf8(GetParam().bytes), GetParam().expected); }

// A malformed sequence gives one U+FFFD, not one per byte: ED A0 80 would be U+D800, a surrogate,
// and F4 90 80 80 would be 0x110000, one past the last code point. A byte that cannot continue a
// sequence is kept, as the "(" after E2 is. Hex escapes swallow following hex digits, so a new
// case with a letter from a to f after an escape must split its literal.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Decoding,
    ::testing::Values(Utf8Case{"Ascii", "Ab1", U"Ab1"}, Utf8Case{"TwoBytes", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
                      Utf8Case{"ThreeBytes", "\xE2\x82\xAC", U"\u20AC"},
                      Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      Utf8Case{"StrayContinuation", "a\x80z", U"a\uFFFDz"},
                      Utf8Case{"TruncatedAtEnd", "a\xE2\x82", U"a\uFFFD"},
                      Utf8Case{"InterruptedKeepsNextCharacter", "\xE2(A", U"\uFFFD(A"},
                      Utf8Case{"Overlong", "\xC0\xAF", U"\uFFFD"}, Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD"},
                      Utf8Case{"PastUnicode", "\xF4\x90\x80\x80", U"\uFFFD"},
                      Utf8Case{"InvalidLead", "\xFF", U"\uFFFD"}),
    [](const auto& info) { return info.param.name; });

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font_ = Font::load(kRegular, error);
    // A fatal failure here keeps the test body from running, which is why layout() can dereference
    // font_ unchecked.
    ASSERT_TRUE(font_) << error;
  }

  TextLayout layout(std::u32string_view text, TextBlockStyle style, Rect box) const {
    return layoutText(*font_, text, style, box);
  }

  std::unique_ptr<Font> font_;
};

TEST_F(TextLayoutTest, AlignsEachLineInsideTheBox) {
  const Rect box{100, 50, 400, 200};
  struct Case {
    HAlign h;
    VAlign v;
  };
  for (Case c : {Case{HAlign::Left, VAlign::Top}, Case{HAlign::Centre, VAlign::Middle},
                 Case{HAlign::Right, VAlign::Bottom}}) {
    TextLayout t = layout(U"Hello\nwide world", {32.0f, c.h, c.v, false, 1.0f}, box);
    ASSERT_EQ(t.lineWidths.size(), 2u);
    ASSERT_FALSE(t.glyphs.empty());
    // The newline yields no glyph: "Hello" takes indices 0 to 4, so 5 is the "w" of the second
    // line.
    const PlacedGlyph& firstOfSecondLine = t.glyphs[5];
    float lineWidth = t.lineWidths[1];
    float expectedLeft = c.h == HAlign::Left     ? box.x
                         : c.h == HAlign::Right ? box.right() - lineWidth
                                                : box.x + (box.w - lineWidth) / 2;
    EXPECT_NEAR(firstOfSecondLine.pen.x, expectedLeft, 1e-3f);
    // Vertically the block moves as a whole, so the height of both lines together counts.
    float expectedTop = c.v == VAlign::Top      ? box.y
                        : c.v == VAlign::Bottom ? box.bottom() - t.size.y
                                                : box.y + (box.h - t.size.y) / 2;
    EXPECT_NEAR(t.origin.y, expectedTop, 1e-3f);
    EXPECT_GT(t.glyphs[5].pen.y, t.glyphs[0].pen.y);
  }
}

TEST_F(TextLayoutTest, WrapsAtSpacesToFitTheWidth) {
  const std::u32string text = U"alpha beta gamma delta";
  TextBlockStyle style{20.0f, HAlign::Left, VAlign::Top, false, 1.0f};
  TextLayout one = layout(text, style, {0, 0, 120, 100});
  EXPECT_EQ(one.lineWidths.size(), 1u);
  // With wrap off the box's width is no limit, and the line runs past it.
  EXPECT_GT(one.size.x, 120.0f);

  style.wrap = true;
  TextLayout wrapped = layout(text, style, {0, 0, 120, 100});
  EXPECT_GE(wrapped.lineWidths.size(), 2u);
  for (float w : wrapped.lineWidths) EXPECT_LE(w, 120.0f);
  // Spaces draw nothing and words are not split.
  EXPECT_EQ(wrapped.glyphs.size(), one.glyphs.size());
  // Line height counts only between baselines: three lines are two line heights plus one ascent
  // minus descent.
  EXPECT_NEAR(wrapped.size.y, font_->lineHeight(20.0f) * (wrapped.lineWidths.size() - 1) +
                                  font_->ascent(20.0f) - font_->descent(20.0f),
              1e-3f);
}

TEST_F(TextLayoutTest, BreaksAWordTooLongForALine) {
  // The box has no height, and yet no line is dropped: height does not limit the layout.
  TextLayout t = layout(U"abcdefghijklmnopqrstuvwxyz", {20.0f, HAlign::Left, VAlign::Top, true, 1.0f}, {0, 0, 60, 0});
  EXPECT_GE(t.lineWidths.size(), 4u);
  for (float w : t.lineWidths) {
    EXPECT_LE(w, 60.0f);
    // A break inside a word must not leave an empty line behind.
    EXPECT_GT(w, 0.0f);
  }
  EXPECT_EQ(t.glyphs.size(), 26u);
}

TEST_F(TextLayoutTest, TrailingSpacesDoNotShiftRightAlignedText) {
  TextBlockStyle style{24.0f, HAlign::Right, VAlign::Top, false, 1.0f};
  TextLayout plain = layout(U"abc", style, {0, 0, 300, 50});
  TextLayout spaced = layout(U"abc   ", style, {0, 0, 300, 50});
  // Equal counts show that spaces yield no glyphs, which also makes index 0 the "a" in both
  // layouts.
  ASSERT_EQ(plain.glyphs.size(), spaced.glyphs.size());
  EXPECT_FLOAT_EQ(plain.glyphs[0].pen.x, spaced.glyphs[0].pen.x);
  EXPECT_FLOAT_EQ(plain.lineWidths[0], spaced.lineWidths[0]);
}

TEST_F(TextLayoutTest, EmptyLinesCountAndSizeScalesLinearly) {
  TextLayout t = layout(U"a\n\nb", {10.0f, HAlign::Left, VAlign::Top, false, 1.0f}, {0, 0, 100, 100});
  EXPECT_EQ(t.lineWidths.size(), 3u);
  EXPECT_EQ(t.glyphs.size(), 2u);

  // An empty box will do, since an unwrapped block's size comes from the text alone.
  TextLayout small = layout(U"Scale me", {12.0f, HAlign::Left, VAlign::Top, false, 1.0f}, {});
  TextLayout big = layout(U"Scale me", {36.0f, HAlign::Left, VAlign::Top, false, 1.0f}, {});
  EXPECT_NEAR(big.size.x, small.size.x * 3.0f, 1e-2f);
  EXPECT_NEAR(big.size.y, small.size.y * 3.0f, 1e-2f);
}

TEST(FontLoading, MissingOrBrokenFilesGiveAReason) {
  std::string error;
  EXPECT_EQ(Font::load("/no/such/font.ttf", error), nullptr);
  EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);

  std::string junk = ::testing::TempDir() + "render_junk_font.ttf";
  {
    std::ofstream out(junk, std::ios::binary);
    out << "this is not a font at all";
  }
  // Cleared so that the next check cannot be met by text left from the first failure.
  error.clear();
  EXPECT_EQ(Font::load(junk, error), nullptr);
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
  std::remove(junk.c_str());
}

TEST(FontLoading, RasterisesVisibleGlyphsAndNotSpaces) {
  std::string error;
  auto font = Font::load(kRegular, error);
  ASSERT_TRUE(font) << error;
  GlyphBitmap h = font->rasterise(font->glyphIndex(U'H'), 32.0f);
  EXPECT_GT(h.width, 5);
  EXPECT_GT(h.height, 15);
  EXPECT_LT(h.top, 0);  // drawn above the baseline
  int inked = 0;
  // Counts pixels more than half covered, so faint edge pixels alone cannot pass for a drawn
  // letter.
  for (auto c : h.coverage) inked += c > 128 ? 1 : 0;
  EXPECT_GT(inked, 30);
  EXPECT_EQ(font->rasterise(font->glyphIndex(U' '), 32.0f).width, 0);
}

}  // namespace
}  // namespace render
