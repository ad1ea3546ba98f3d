/*
 * Draws small scenes through the 2D renderer into an offscreen frame and judges them by the pixels
 * read back and by the renderer's own counts of quads and draws. Tests open a frame, queue shapes,
 * text and images in canvas units, then close it to get an image, which is checked in pixels at
 * half the canvas numbers. The early tests cover where things land: scaling, alignment, clipping,
 * corners and partial fills. The later ones cover what the renderer saves, such as repeated text,
 * shared draws, fades and hidden quads, and require the picture to stay the same or within a small
 * rounding difference. Those counts depend on what earlier frames drew, so the order of frames
 * inside a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <utility>
#include <string>

#include "OffscreenFixture.h"

namespace render {
namespace {

using testing::bytes;
using testing::countInk;
using testing::near;
using testing::rgba;

// Ink means any pixel that differs from this grey, about 26 of 255 in each channel. It is not
// black, so a dark outline can be told from an empty background.
const Colour kBackground{0.1f, 0.1f, 0.1f, 1.0f};
const Colour kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The bounds of the drawn pixels, both ends included. It starts inside out, so the first pixel
// found sets all four sides, and a maxX still at -1 means nothing was drawn. The centres mean
// something only when any() is true.
struct InkBox {
  int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
  bool any() const { return maxX >= 0; }
  float centreX() const { return (minX + maxX) * 0.5f; }
  float centreY() const { return (minY + maxY) * 0.5f; }
};

// Scans every pixel and widens the box around those that are not background. The result is in
// image pixels, not canvas units.
InkBox inkBox(const PixelImage& image) {
  InkBox b;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // A difference of up to 8 still counts as background, so the faintest smoothed edge of a
      // glyph does not widen the box.
      if (near(rgba(image, x, y), bytes(kBackground), 8)) continue;
      b.minX = std::min(b.minX, x);
      b.maxX = std::max(b.maxX, x);
      b.minY = std::min(b.minY, y);
      b.maxY = std::max(b.maxY, y);
    }
  }
  return b;
}

// A 2x2 image from its pixels, top row first.
PixelImage twoByTwo(glm::u8vec4 topLeft, glm::u8vec4 topRight, glm::u8vec4 bottomLeft, glm::u8vec4 bottomRight) {
  PixelImage image(2, 2);
  image.set(0, 0, topLeft);
  image.set(1, 0, topRight);
  image.set(0, 1, bottomLeft);
  image.set(1, 1, bottomRight);
  return image;
}

// The window is 640x360, so the 1280x720 canvas maps at half scale.
class Frame2D : public testing::OffscreenFrame {
 protected:
  // Clears to the grey that the ink counts compare with. A test that must not have the whole frame
  // covered first calls the renderer's begin itself.
  void begin() {
    r2()->begin(size());
    r2()->clear(kBackground);
  }
  // The 2D frame has to be ended before the fixture finishes and hands back the pixels. Several
  // tests read the quad count before calling this.
  PixelImage end() {
    r2()->end();
    return finish();
  }
};

TEST_F(Frame2D, RectangleCoversExactlyItsScaledArea) {
  begin();
  EXPECT_FLOAT_EQ(r2()->canvas().scale(), 0.5f);
  // At half scale this becomes pixels 160..320 by 90..180, so exactly 160 * 90 = 14400 pixels must
  // be ink and none beyond them.
  r2()->fillRect({320, 180, 320, 180}, kGreen);
  PixelImage image = end();
  auto ink = countInk(image, kBackground, 160, 90, 320, 180);
  EXPECT_EQ(ink.inside, 160 * 90);
  EXPECT_EQ(ink.outside, 0);
  EXPECT_TRUE(near(rgba(image, 200, 100), bytes(kGreen), 1));
}

TEST_F(Frame2D, TextShowsInsideItsRectangleAndIsCutAtItsEdges) {
  ASSERT_TRUE(r2()->hasFont(FontStyle::Regular));
  ASSERT_TRUE(r2()->hasFont(FontStyle::Bold));
  begin();
  r2()->drawText({200, 200, 600, 120}, "Hello, world", {FontStyle::Regular, 48, kWhite, HAlign::Centre,
                                                         VAlign::Middle});
  PixelImage image = end();
  auto ink = countInk(image, kBackground, 100, 100, 400, 160);
  // The lower limit shows that text was drawn at all; without it an empty frame would pass the
  // check for ink outside.
  EXPECT_GT(ink.inside, 400);
  EXPECT_EQ(ink.outside, 0);

  const std::string tooLong = "This line is much too long for its box";
  const TextStyle style{FontStyle::Bold, 40, kWhite, HAlign::Left, VAlign::Middle};
  // The text must measure wider than its 300 unit box, or the missing ink outside would not prove
  // that it was cut.
  EXPECT_GT(r2()->measureText(tooLong, style).x, 300.0f);
  begin();
  r2()->drawText({200, 400, 300, 60}, tooLong, style);
  image = end();
  ink = countInk(image, kBackground, 100, 200, 250, 230);
  EXPECT_GT(ink.inside, 400);
  EXPECT_EQ(ink.outside, 0);
}

TEST_F(Frame2D, TextAlignsHorizontallyAndVertically) {
  const Rect box{100, 100, 1080, 400};  // pixels 50..590 x 50..250
  struct Case {
    HAlign h;
    VAlign v;
  };
  std::vector<InkBox> found;
  // Three frames reach each horizontal and each vertical alignment once, and the results are kept
  // in this order for the checks below.
  for (Case c : {Case{HAlign::Left, VAlign::Top}, Case{HAlign::Centre, VAlign::Middle},
                 Case{HAlign::Right, VAlign::Bottom}}) {
    begin();
    r2()->drawText(box, "Mid", {FontStyle::Regular, 60, kWhite, c.h, c.v});
    InkBox b = inkBox(end());
    // An empty box would carry its inside-out starting values into the comparisons.
    ASSERT_TRUE(b.any());
    found.push_back(b);
  }
  // The box ends at pixel 590 by 250, so the last column inside is 589 and the last row 249. Its
  // middle is (50 + 590) / 2 = 320 across and (50 + 250) / 2 = 150 down.
  EXPECT_NEAR(found[0].minX, 50, 4);
  EXPECT_NEAR(found[1].centreX(), 320, 3);
  EXPECT_NEAR(found[2].maxX, 589, 4);
  EXPECT_NEAR(found[0].minY, 50, 10);  // cap height sits a little under the ascent
  EXPECT_NEAR(found[1].centreY(), 150, 8);
  EXPECT_LE(found[2].maxY, 249);
  // The word has no letter that reaches below the baseline, so its ink may stop short of the
  // bottom edge, but by less than 20 pixels.
  EXPECT_GT(found[2].maxY, 230);
  EXPECT_LT(found[0].centreY(), found[1].centreY());
  EXPECT_LT(found[1].centreY(), found[2].centreY());
}

TEST_F(Frame2D, Utf8LettersDrawAsOneGlyph) {
  const TextStyle style{FontStyle::Regular, 80, kWhite, HAlign::Left, VAlign::Top};
  auto box = [&](const std::string& text) {
    begin();
    r2()->drawText({100, 100, 800, 300}, text, style);
    return inkBox(end());
  };
  InkBox plain = box("u");
  // Two bytes that form one character. Drawn byte by byte they would give two glyphs, and the ink
  // and the measured width would both be wider than the plain letter's.
  InkBox accented = box("\xC3\xBC");  // u with diaeresis
  ASSERT_TRUE(plain.any());
  ASSERT_TRUE(accented.any());
  EXPECT_NEAR(accented.maxX - accented.minX, plain.maxX - plain.minX, 2);
  EXPECT_LT(accented.minY, plain.minY);  // the dots above
  EXPECT_NEAR(r2()->measureText("\xC3\xBC", style).x, r2()->measureText("u", style).x, 0.01f);
}

TEST_F(Frame2D, RoundedCornersLeaveTheCornersEmpty) {
  begin();
  r2()->fillRect({400, 200, 400, 300}, kWhite, 60);  // pixels 200..400 x 100..250, radius 30
  PixelImage image = end();
  // The corner's circle is centred at pixel 230, 130 with radius 30. This pixel lies about 40 away
  // from it, so it stays empty, while the middles of the edges below are filled.
  EXPECT_TRUE(near(rgba(image, 201, 101), bytes(kBackground), 2));
  EXPECT_TRUE(near(rgba(image, 398, 248), bytes(kBackground), 2));
  EXPECT_TRUE(near(rgba(image, 300, 101), bytes(kWhite), 2));
  EXPECT_TRUE(near(rgba(image, 201, 175), bytes(kWhite), 2));
  EXPECT_TRUE(near(rgba(image, 300, 175), bytes(kWhite), 2));
}

// One way of filling an image and which quarters it should leave visible. The name also becomes
// part of the test's name.
struct FillCase {
  std::string name;
  ImageFill fill;
  // Top-left, top-right, bottom-left, bottom-right quarter filled?
  bool tl, tr, bl, br;
};

// GoogleTest finds this by its name and argument type and uses it to show the parameter; otherwise
// it would print the struct's raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << "\"" << c.name << "\""; }

class ImageFills : public Frame2D, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFills, ShowOnlyTheFilledPart) {
  const FillCase& c = GetParam();
  begin();
  // The image's middle is pixel 320, 180, and the four samples sit 30 pixels from it both ways,
  // one in each quarter and clear of the cut lines.
  r2()->drawImage({480, 200, 320, 320}, nullptr, kGreen, c.fill);  // pixels 240..400 x 100..260
  PixelImage image = end();
  auto filled = [&](int x, int y) { return near(rgba(image, x, y), bytes(kGreen), 2); };
  EXPECT_EQ(filled(290, 150), c.tl);
  EXPECT_EQ(filled(350, 150), c.tr);
  EXPECT_EQ(filled(290, 210), c.bl);
  EXPECT_EQ(filled(350, 210), c.br);
  EXPECT_EQ(countInk(image, kBackground, 240, 100, 400, 260).outside, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFills,
    ::testing::Values(FillCase{"Whole", {FillMethod::None, 0.3f}, true, true, true, true},
                      FillCase{"RadialQuarterIsTopRight", {FillMethod::Radial, 0.25f}, false, true, false, false},
                      FillCase{"RadialThreeQuartersSkipsTopLeft", {FillMethod::Radial, 0.75f}, false, true, true,
                               true},
                      FillCase{"HorizontalHalfIsLeft", {FillMethod::Horizontal, 0.5f}, true, false, true, false},
                      FillCase{"VerticalHalfIsBottom", {FillMethod::Vertical, 0.5f}, false, false, true, true},
                      FillCase{"RadialEmpty", {FillMethod::Radial, 0.0f}, false, false, false, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(Frame2D, ImagesKeepTheirTopRowAtTheTopAndClipsNest) {
  const PixelImage checker = twoByTwo({255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255});
  Texture texture(checker);
  begin();
  r2()->drawImage({400, 100, 400, 400}, &texture);  // pixels 200..400 x 50..250
  r2()->pushClip({0, 600, 640, 120});                // pixels 0..320 x 300..360
  // The inner clip alone would reach up to the top of the frame and let the green paint over the
  // image. Cut by the outer one, it leaves 160..320 by 300..360. Each push needs its own pop.
  r2()->pushClip({320, 0, 960, 720});                // narrows to 160..320
  r2()->fillRect({0, 0, 1280, 720}, kGreen);
  r2()->popClip();
  r2()->popClip();
  PixelImage image = end();
  // Each sample is at the middle of one source pixel's 100 by 100 area, where blending with its
  // neighbours hardly shows.
  EXPECT_TRUE(near(rgba(image, 250, 100), {255, 0, 0, 255}, 2));
  EXPECT_TRUE(near(rgba(image, 350, 100), {0, 255, 0, 255}, 2));
  EXPECT_TRUE(near(rgba(image, 250, 200), {0, 0, 255, 255}, 2));
  EXPECT_TRUE(near(rgba(image, 350, 200), {255, 255, 255, 255}, 2));
  auto ink = countInk(image, kBackground, 160, 300, 320, 360);
  EXPECT_EQ(ink.inside, 160 * 60);
  // The image's 200 by 200 pixels lie wholly outside the clipped strip, so they are all the ink
  // expected there.
  EXPECT_EQ(ink.outside, 200 * 200);
}

TEST_F(Frame2D, TextDrawnAgainAlikeIsOneImageWithTheSamePixels) {
  struct Case {
    std::string text;
    Rect box;  // canvas units: at half scale, odd numbers put the box between pixels
    TextStyle style;
  };
  const std::vector<Case> cases = {
      {"Hello, world", {101, 51, 600, 120}, {FontStyle::Regular, 48, kWhite, HAlign::Left, VAlign::Top}},
      {"Mission complete", {200, 300, 900, 200}, {FontStyle::Bold, 64, kGreen, HAlign::Centre, VAlign::Middle}},
      {"Wrapped into lines that break at spaces", {41, 403, 501, 300},
       {FontStyle::Regular, 40, kWhite, HAlign::Right, VAlign::Bottom, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Counts the quads before the frame ends. The order of calls matters: the first drawing of a
    // text goes glyph by glyph, and a repeat uses one image.
    auto frame = [&](Rect box) {
      begin();
      r2()->drawText(box, c.text, c.style);
      const int quads = r2()->stats().quads;
      return std::make_pair(end(), quads);
    };
    const auto [glyphs, glyphQuads] = frame(c.box);
    const auto [image, imageQuads] = frame(c.box);
    EXPECT_GT(glyphQuads, 5);
    EXPECT_EQ(imageQuads, 1);
    int differing = 0;
    int worst = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Both text colours have full green and the background has little, so this one channel is
        // enough to compare.
        const int d = std::abs(rgba(glyphs, x, y).g - rgba(image, x, y).g);
        differing += d > 0 ? 1 : 0;
        worst = std::max(worst, d);
      }
    }
    // Only where two glyphs' inks overlap can the rounding differ.
    EXPECT_LE(worst, 1);
    EXPECT_LT(differing, 20);
    // Moved by whole pixels (4 x 2 canvas units at half scale), the same image.
    const auto [moved, movedQuads] = frame({c.box.x + 4, c.box.y + 2, c.box.w, c.box.h});
    EXPECT_EQ(movedQuads, 1);
    // The moved text sits 2 pixels right and 1 down, so the loops stop that much short to keep the
    // shifted lookup inside the image. The shift is in whole pixels, so the box keeps its position
    // between pixels.
    for (int y = 0; y + 1 < kHeight; ++y) {
      for (int x = 0; x + 2 < kWidth; ++x) ASSERT_EQ(rgba(moved, x + 2, y + 1), rgba(image, x, y)) << x << "," << y;
    }
  }
  // Outlined text: its rim and itself in one image, as drawing the rim's
  // copies and then the text gives it.
  TextStyle outlined{FontStyle::Bold, 48, kWhite, HAlign::Left, VAlign::Top};
  outlined.outline = {0.0f, 0.0f, 0.0f, 0.7f};  // where copies overlap, darker
  outlined.outlineWidth = 4.0f;
  auto outlinedFrame = [&] {
    begin();
    r2()->drawText({101, 101, 600, 120}, "Outlined 42", outlined);
    const int quads = r2()->stats().quads;
    return std::make_pair(end(), quads);
  };
  const auto [copies, copyQuads] = outlinedFrame();
  const auto [single, singleQuads] = outlinedFrame();
  // The text has ten visible characters, so more than 45 quads shows that copies for the rim were
  // drawn as well as the letters.
  EXPECT_GT(copyQuads, 9 * 5);
  EXPECT_EQ(singleQuads, 1);
  int worst = 0;
  int rimPixels = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(rgba(copies, x, y)[i] - rgba(single, x, y)[i]));
      // One layer of the outline takes the background from about 26 to 26 * 0.3, about 8. The bare
      // background and the white letters both stay above 10, so this counts rim only.
      rimPixels += rgba(single, x, y).r < 10 ? 1 : 0;
    }
  }
  EXPECT_LE(worst, 2);
  EXPECT_GT(rimPixels, 500);

  // Text that changes every frame stays glyph by glyph.
  for (int i = 0; i < 3; ++i) {
    // The number makes each text new, so no frame repeats an earlier one.
    begin();
    r2()->drawText({100, 100, 600, 100}, "Frame " + std::to_string(10 + i), {FontStyle::Regular, 40, kWhite});
    EXPECT_GT(r2()->stats().quads, 5) << i;
    end();
  }
}

TEST_F(Frame2D, QuadsThatDoNotOverlapShareDrawsAndOverlapsKeepTheirOrder) {
  // Five buttons each with its label: two draws (rectangles, then labels)
  // instead of ten.
  begin();
  for (int i = 0; i < 5; ++i) {
    // Rows are 100 apart and 80 high, so no button touches the next and all five can share draws.
    r2()->fillRect({100, 100.0f + i * 100, 400, 80}, kGreen);
    r2()->drawText({100, 100.0f + i * 100, 400, 80}, "Button", {FontStyle::Bold, 40, kWhite, HAlign::Centre, VAlign::Middle});
  }
  // Overlapping: a red square over a label, and a label over the red square.
  r2()->drawText({700, 100, 400, 200}, "Under", {FontStyle::Bold, 80, kWhite, HAlign::Left, VAlign::Top});
  // Covers pixels 350..450 by 50..150, exactly the area checked below for any trace of the label.
  r2()->fillRect({700, 100, 200, 200}, {1, 0, 0, 1});
  r2()->fillRect({880, 380, 340, 240}, {1, 0, 0, 1});
  r2()->drawText({900, 400, 300, 200}, "Over", {FontStyle::Bold, 80, kWhite, HAlign::Left, VAlign::Top});
  r2()->fillRect({1000, 440, 40, 40}, kGreen);
  PixelImage image = end();
  // Two draws for the buttons leave four for the stacked part: label, red squares, label, green
  // square.
  EXPECT_LE(r2()->stats().drawCalls, 6);
  // The label under the red square is hidden; the one over it shows; the
  // green square over both is on top.
  EXPECT_EQ(countInk(image, {1, 0, 0, 1}, 350, 50, 450, 150).inside, 0);
  // The counted area stops at column 500, where the green square begins, so only the label's
  // letters can count as ink on the red.
  EXPECT_GT(countInk(image, {1, 0, 0, 1}, 450, 200, 500, 300).inside, 100);
  EXPECT_TRUE(near(rgba(image, 510, 230), bytes(kGreen), 1));
}

TEST_F(Frame2D, FadesAreLaidOverWhatIsBelowThemInsteadOfDrawn) {
  const PixelImage checker = twoByTwo({255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}, {255, 255, 255, 0});
  Texture texture(checker);
  const Colour first{0.0f, 0.0f, 0.0f, 0.4f};
  const Colour second{0.9f, 0.8f, 0.1f, 0.3f};
  // Solid, see-through, rounded and filled rectangles, an image, text, two
  // fades over all of them, and a rectangle over the fades.
  auto frame = [&](bool takeVeil, std::optional<Colour>* veil) {
    begin();
    r2()->fillRect({40, 40, 300, 200}, kGreen);
    r2()->fillRect({200, 100, 300, 300}, {1.0f, 0.2f, 0.2f, 0.5f}, 40.0f);
    r2()->drawImage({600, 60, 300, 300}, &texture, {1.0f, 1.0f, 1.0f, 0.8f});
    r2()->drawImage({900, 300, 300, 300}, nullptr, kWhite, {FillMethod::Radial, 0.6f});
    r2()->drawText({100, 450, 800, 120}, "Veiled text", {FontStyle::Bold, 80, kWhite, HAlign::Left, VAlign::Top});
    r2()->fillRect({0, 0, 1280, 720}, first);
    r2()->fillRect({0, 0, 1280, 720}, second);
    r2()->fillRect({1000, 40, 200, 100}, kWhite);
    if (takeVeil) *veil = r2()->takeVeil();
    const int quads = r2()->stats().quads;
    PixelImage image = end();
    return std::make_pair(image, quads);
  };
  std::optional<Colour> none;
  std::optional<Colour> veil;
  frame(false, &none);  // the text's second frame on, it is drawn as one image
  const auto [drawn, drawnQuads] = frame(false, &none);
  const auto [laid, laidQuads] = frame(true, &veil);
  ASSERT_TRUE(veil.has_value());
  // Two fades let through 0.6 * 0.7 = 0.42 of what is below, so the single veil has to be 0.58
  // opaque.
  EXPECT_NEAR(veil->a, 1.0f - (1.0f - first.a) * (1.0f - second.a), 1e-5f);
  // The veil's colour is not multiplied by its alpha, so that is done here before comparing. For
  // red the first fade adds nothing and the second 0.9 * 0.3 = 0.27.
  const glm::vec3 strength = glm::vec3(veil->r, veil->g, veil->b) * veil->a;
  const glm::vec3 expected = glm::vec3(first) * first.a * (1.0f - second.a) + glm::vec3(second) * second.a;
  EXPECT_NEAR(strength.r, expected.r, 1e-5f);
  EXPECT_NEAR(strength.b, expected.b, 1e-5f);
  // Only the two fades leave the list; the white rectangle drawn after them is still a quad.
  EXPECT_EQ(laidQuads, drawnQuads - 2);
  int worst = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(rgba(laid, x, y)[i] - rgba(drawn, x, y)[i]));
    }
  }
  EXPECT_LE(worst, 2);
}

TEST_F(Frame2D, AnOpaqueQuadOverTheWholeFrameHidesWhatCameBefore) {
  r2()->begin(size());  // no clear, which would hide everything below as well
  EXPECT_FALSE(r2()->hidesWhatIsBelow());
  r2()->fillRect({0, 0, 1280, 720}, {0.0f, 0.0f, 0.0f, 0.5f});
  r2()->fillRect({100, 100, 200, 200}, kGreen);
  // Reaches past the canvas on every side and is opaque, so the fade and the green square before
  // it can be dropped. That leaves two quads, this one and the square after it, and no fade to
  // take.
  r2()->fillRect({-10, -10, 1300, 740}, kWhite);
  r2()->fillRect({640, 360, 200, 200}, kGreen);
  EXPECT_TRUE(r2()->hidesWhatIsBelow());
  EXPECT_EQ(r2()->stats().quads, 2);
  EXPECT_FALSE(r2()->takeVeil().has_value());
  PixelImage image = end();
  // This pixel is canvas point 200, 200, inside the dropped green square, so white shows that
  // nothing of it is left.
  EXPECT_TRUE(near(rgba(image, 100, 100), bytes(kWhite), 1));
  EXPECT_TRUE(near(rgba(image, 400, 250), bytes(kGreen), 1));
}

TEST_F(Frame2D, OnlyOpaqueSolidUnturnedQuadsCoverWhatIsBelow) {
  r2()->begin(size());
  r2()->fillRect({100, 100, 200, 100}, kGreen);                   // covers, cut by the clip below
  r2()->fillRect({400, 100, 100, 100}, {0.0f, 1.0f, 0.0f, 0.9f});  // see-through
  r2()->fillRect({600, 100, 100, 100}, kGreen, 12.0f);            // its corners show what is below
  r2()->drawText({800, 100, 300, 60}, "Text", TextStyle{});
  r2()->pushTurn({900, 400}, 30.0f);
  r2()->fillRect({850, 350, 100, 100}, kGreen);
  r2()->popTurn();
  // Cuts the next rectangle at canvas row 160, leaving 60 of its 100 units, or 30 pixels. The
  // first rectangle was drawn before the clip and keeps its full 50.
  r2()->pushClip({0, 0, 1280, 160});
  r2()->fillRect({100, 100, 200, 100}, kWhite);
  r2()->popClip();
  // Of the six things drawn only the first and last rectangles count. Listing a see-through,
  // rounded or turned one would claim to hide pixels that still show what is below.
  const auto rects = r2()->opaqueRects();
  ASSERT_EQ(rects.size(), 2u);
  // In framebuffer pixels (the 1280x720 canvas at half scale).
  for (const Rect& r : rects) {
    EXPECT_FLOAT_EQ(r.x, 50.0f);
    EXPECT_FLOAT_EQ(r.y, 50.0f);
    EXPECT_FLOAT_EQ(r.w, 100.0f);
  }
  EXPECT_FLOAT_EQ(rects[0].h, 50.0f);
  EXPECT_FLOAT_EQ(rects[1].h, 30.0f);
  // An opaque quad over everything leaves only itself.
  r2()->fillRect({0, 0, 1280, 720}, kWhite);
  ASSERT_EQ(r2()->opaqueRects().size(), 1u);
  EXPECT_FLOAT_EQ(r2()->opaqueRects()[0].w, 640.0f);
  end();
}

}  // namespace
}  // namespace render
