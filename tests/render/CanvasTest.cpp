/*
 * Checks how the 1280x720 reference canvas is scaled and placed in framebuffers of other sizes.
 * Each table row gives the expected scale, bar offset and visible canvas area, and the same test
 * also sends points to pixels and back. Rectangles are checked separately.
 */
#include "render/Canvas.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace render {
namespace {

struct CanvasCase {
  std::string name;
  Size framebuffer;
  CanvasScaling scaling;
  float scale;
  glm::vec2 offset;
  glm::vec2 visible;
};

void PrintTo(const CanvasCase& c, std::ostream* os) { *os << "\"" << c.name << "\""; }

class CanvasMapping : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasMapping, ScalesAndPlacesTheReferenceCanvas) {
  const CanvasCase& c = GetParam();
  CanvasTransform t(c.framebuffer, c.scaling);
  EXPECT_FLOAT_EQ(t.scale(), c.scale);
  EXPECT_FLOAT_EQ(t.offset().x, c.offset.x);
  EXPECT_FLOAT_EQ(t.offset().y, c.offset.y);
  EXPECT_NEAR(t.visibleSize().x, c.visible.x, 1e-3f);
  EXPECT_NEAR(t.visibleSize().y, c.visible.y, 1e-3f);
  // The two corners and an off-grid point must survive the round trip, which ties the two
  // directions to the same scale and offset.
  for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(1280, 720), glm::vec2(123.5f, 456.25f)}) {
    glm::vec2 back = t.toCanvas(t.toPixels(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
  }
}

// MatchHeight divides the height by 720, so 1080 gives 1.5 and a wider window shows more canvas.
// Fit takes the smaller ratio and centres the rest: 1000x1000 gives 1000/1280 = 0.78125, a picture
// 562.5 high and bars of 218.75. An empty framebuffer comes out as if it were 1x1: scale 1/1280
// and offset (1 - 0.5625) / 2 = 0.21875.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CanvasMapping,
    ::testing::Values(
        CanvasCase{"Reference", {1280, 720}, CanvasScaling::MatchHeight, 1.0f, {0, 0}, {1280, 720}},
        CanvasCase{"HalfSize", {640, 360}, CanvasScaling::MatchHeight, 0.5f, {0, 0}, {1280, 720}},
        CanvasCase{"FullHd", {1920, 1080}, CanvasScaling::Fit, 1.5f, {0, 0}, {1280, 720}},
        CanvasCase{"WideMatchHeight", {2560, 1080}, CanvasScaling::MatchHeight, 1.5f, {0, 0}, {2560 / 1.5f, 720}},
        CanvasCase{"WideFitHasSideBars", {2560, 1080}, CanvasScaling::Fit, 1.5f, {320, 0}, {1280, 720}},
        CanvasCase{"SquareFitHasBarsAboveAndBelow", {1000, 1000}, CanvasScaling::Fit, 0.78125f, {0, 218.75f},
                   {1280, 720}},
        CanvasCase{"ZeroSizeDoesNotDivideByZero", {0, 0}, CanvasScaling::Fit, 1.0f / 1280.0f, {0, 0.21875f},
                   {1280, 720}}),
    [](const auto& info) { return info.param.name; });

TEST(CanvasMapping, RectanglesScaleWithTheCanvas) {
  CanvasTransform t({2560, 1080}, CanvasScaling::Fit);
  // The position is scaled and then moved by the 320-pixel side bar, while the size is only
  // scaled.
  Rect r = t.toPixels(Rect{100, 50, 200, 100});
  EXPECT_FLOAT_EQ(r.x, 320 + 150);
  EXPECT_FLOAT_EQ(r.y, 75);
  EXPECT_FLOAT_EQ(r.w, 300);
  EXPECT_FLOAT_EQ(r.h, 150);
}

}  // namespace
}  // namespace render
