// The interface drawn from the scene graph: controls in their state colours
// at their places, drawing order, texts in their rectangles, fills, sprites,
// sliders, toggles and the input field's caret.
#include <gtest/gtest.h>

#include "OffscreenFixture.h"
#include "render/UiView.h"
#include "scenes/Build.h"

namespace render {
namespace {

using testing::bytes;
using testing::near;
using testing::rgba;

// Opaque, because over() blends against it and the tests take it as the sign that nothing was
// drawn at a point.
const Colour kBackground{0.1f, 0.1f, 0.1f, 1.0f};

// The window is 640x360: the reference canvas at half size.
class UiViewDraw : public testing::OffscreenFrame {
 protected:
  eng::Engine engine;
  // Built from the engine, so it must stay declared after it.
  eng::ui::PointerInput pointers{engine};
  UiView view;

  // Draws one whole frame and returns its pixels. The engine is not stepped, so a second call
  // shows just what the test changed in between; `seconds` is the clock that the caret's blink
  // follows.
  PixelImage draw(double seconds = 0.0) {
    r2()->begin(size(), CanvasScaling::Fit);
    r2()->clear(kBackground);
    view.draw(engine, &pointers, *r2(), seconds);
    r2()->end();
    return finish();
  }
  // The colour at a reference-canvas point.
  static glm::ivec4 at(const PixelImage& image, float x, float y) {
    // Halved to get window pixels: canvas point (200, 150) is read at pixel (100, 75).
    return rgba(image, static_cast<int>(x * 0.5f), static_cast<int>(y * 0.5f));
  }
  // The expected colour of c laid over the background. The alpha of c itself is ignored: a channel
  // of 1.0 at alpha 0.5 gives 0.1 * 0.5 + 0.5 = 0.55.
  static glm::ivec4 over(Colour c, float alpha) { return bytes(Colour(glm::mix(glm::vec3(kBackground), glm::vec3(c), alpha), 1)); }
};

TEST_F(UiViewDraw, ButtonsShowTheirColourTintedByTheirState) {
  eng::GameObject& c = scenes::canvas(engine, "Canvas");
  const Colour blue{0.2f, 0.4f, 1.0f, 1.0f};
  eng::ui::Button& b = scenes::button(c, "B", "", {100, 100, 200, 100}, blue);
  // Halves the green alone, so hovering turns (0.2, 0.4, 1) into (0.2, 0.2, 1), which can be told
  // from the normal face.
  b.colors.highlighted = {1.0f, 0.5f, 1.0f, 1.0f};
  eng::ui::Button& off = scenes::button(c, "Off", "", {400, 100, 200, 100}, blue);
  off.interactable = false;

  PixelImage image = draw();
  EXPECT_TRUE(near(at(image, 200, 150), bytes(blue), 2));
  EXPECT_TRUE(near(at(image, 110, 110), bytes(blue), 2));
  EXPECT_TRUE(near(at(image, 90, 150), bytes(kBackground), 2));   // just outside
  EXPECT_TRUE(near(at(image, 310, 150), bytes(kBackground), 2));
  // The tint multiplies the face's colour first and the result is then blended at one half. That
  // half is written out here, not read from colors.disabled.
  EXPECT_TRUE(near(at(image, 500, 150), over(blue * off.colors.disabled, 0.5f), 3));

  pointers.move(eng::ui::PointerInput::kMouse, {150, 150});
  image = draw();
  EXPECT_TRUE(near(at(image, 200, 150), bytes(blue * b.colors.highlighted), 2));
  // Not released, so the button is still held down when the next picture is drawn.
  pointers.press(eng::ui::PointerInput::kMouse, {150, 150});
  image = draw();
  EXPECT_TRUE(near(at(image, 200, 150), bytes(blue * b.colors.pressed), 2));
}

TEST_F(UiViewDraw, LaterSiblingsChildrenAndHigherCanvasesAreOnTop) {
  // Made before the lower canvas, so it can end up on top only by its order of 3, not by being
  // created last.
  eng::GameObject& high = scenes::canvas(engine, "High", 3);
  eng::GameObject& low = scenes::canvas(engine, "Low", 0);
  scenes::panel(low, "First", {100, 100, 200, 200}, {1, 0, 0, 1});
  eng::GameObject& second = scenes::panel(low, "Second", {200, 100, 200, 200}, {0, 1, 0, 1});
  scenes::panel(second, "Child", {0, 0, 50, 50}, {0, 0, 1, 1});  // at (200, 100) in the canvas
  scenes::panel(high, "Over", {350, 250, 100, 100}, {1, 1, 0, 1});
  // White, canvas-wide and the last sibling in Low: if inactive objects were drawn, it would cover
  // the red, green and blue points and the empty one at (600, 600).
  scenes::panel(low, "Hidden", {0, 0, 1280, 720}, {1, 1, 1, 1}).setActive(false);

  const PixelImage image = draw();
  EXPECT_TRUE(near(at(image, 150, 150), {255, 0, 0, 255}, 2));
  // First and Second both cover (280, 200), and the later sibling must win. In the same way (220,
  // 120) lies in First, Second and Child, and (380, 280) in Second and Over.
  EXPECT_TRUE(near(at(image, 280, 200), {0, 255, 0, 255}, 2));
  EXPECT_TRUE(near(at(image, 220, 120), {0, 0, 255, 255}, 2));
  EXPECT_TRUE(near(at(image, 380, 280), {255, 255, 0, 255}, 2));
  EXPECT_TRUE(near(at(image, 600, 600), bytes(kBackground), 2));
}

TEST_F(UiViewDraw, TextStaysInItsRectangleAlignedAsAsked) {
  eng::GameObject& c = scenes::canvas(engine, "Canvas");
  scenes::label(c, "Left", "Left", {100, 100, 600, 80}, 40, eng::ui::TextAlign::Left);
  eng::ui::Text& right = scenes::label(c, "Right", "Right", {100, 300, 600, 80}, 40, eng::ui::TextAlign::Right);
  right.bold = true;
  const PixelImage image = draw();
  // Takes canvas corners and halves them for the pixel count, so the left label's box is counted
  // from pixel (50, 50) to (350, 90).
  auto ink = [&](int x0, int y0, int x1, int y1) {
    return testing::countInk(image, kBackground, x0 / 2, y0 / 2, x1 / 2, y1 / 2);
  };
  const testing::InkCount all = ink(0, 0, 1280, 720);
  const testing::InkCount leftLabel = ink(100, 100, 700, 180);
  const testing::InkCount rightLabel = ink(100, 300, 700, 380);
  EXPECT_GT(leftLabel.inside, 100);
  EXPECT_GT(rightLabel.inside, 100);
  EXPECT_EQ(all.inside, leftLabel.inside + rightLabel.inside);  // nothing outside the two boxes
  // The box is 600 wide and its half ends at x 400. Over nine tenths of the ink must lie there,
  // which centred text would fail.
  EXPECT_GT(ink(100, 100, 400, 180).inside, leftLabel.inside * 9 / 10);   // left half
  EXPECT_GT(ink(400, 300, 700, 380).inside, rightLabel.inside * 9 / 10);  // right half
}

TEST_F(UiViewDraw, ImageFillsAndSpritesShowTheirPart) {
  eng::GameObject& c = scenes::canvas(engine, "Canvas");
  eng::ui::Image& bar = *scenes::panel(c, "Bar", {100, 100, 400, 60}, {1, 0, 0, 1}).get<eng::ui::Image>();
  bar.fillMethod = eng::ui::FillMethod::Horizontal;
  // A quarter of 400 is 100, so the bar is red from x 100 to 200: the point at 150 is filled and
  // the one at 250 is not.
  bar.fillAmount = 0.25f;
  eng::ui::Image& dial = *scenes::panel(c, "Dial", {700, 100, 200, 200}, {0, 1, 0, 1}).get<eng::ui::Image>();
  dial.fillMethod = eng::ui::FillMethod::Radial;
  // The dial's centre is (800, 200), so the three points probed below lie in its upper right,
  // upper left and lower right quarters.
  dial.fillAmount = 0.25f;  // twelve to three o'clock
  eng::ui::Image& coin = *scenes::panel(c, "Coin", {100, 400, 128, 128}, {1, 1, 1, 1}).get<eng::ui::Image>();
  auto sprite = std::make_shared<eng::ui::Sprite>();
  // The name is all the sprite is given, and the view has to find the picture by it. The panel is
  // white so that its tint leaves the picture's colours alone.
  sprite->name = "coin";
  coin.sprite = sprite;

  const PixelImage image = draw();
  EXPECT_TRUE(near(at(image, 150, 130), {255, 0, 0, 255}, 2));
  EXPECT_TRUE(near(at(image, 250, 130), bytes(kBackground), 2));
  EXPECT_TRUE(near(at(image, 850, 150), {0, 255, 0, 255}, 2));  // upper right quarter
  EXPECT_TRUE(near(at(image, 750, 150), bytes(kBackground), 2));
  EXPECT_TRUE(near(at(image, 850, 250), bytes(kBackground), 2));
  const glm::ivec4 gold = at(image, 164, 464);
  EXPECT_GT(gold.r, 200);
  EXPECT_GT(gold.g, 150);
  EXPECT_LT(gold.b, 90);
  EXPECT_TRUE(near(at(image, 104, 404), bytes(kBackground), 8));  // the icon's transparent corner
}

TEST_F(UiViewDraw, SliderFillsToItsValueAndToggleShowsItsCheck) {
  eng::GameObject& c = scenes::canvas(engine, "Canvas");
  eng::ui::Slider& s = scenes::group(c, "Slider", {100, 100, 800, 40}).add<eng::ui::Slider>();
  // The handle's centre is expected at 100 + 800 * 0.25 = 300, and at 700 once the value is 0.75.
  // The point at x 500 lies between the two, so it must change from unfilled to green.
  s.setValueWithoutNotify(0.25f);
  eng::ui::Toggle& t = scenes::group(c, "Toggle", {100, 300, 80, 80}).add<eng::ui::Toggle>();

  auto green = [](glm::ivec4 p) { return p.g > p.r + 60 && p.g > p.b + 60; };
  PixelImage image = draw();
  EXPECT_TRUE(green(at(image, 200, 120)));
  EXPECT_FALSE(green(at(image, 500, 120)));
  EXPECT_GT(at(image, 300, 120).r, 220);  // the round handle at a quarter
  // Nothing has set the toggle, so this also checks that a new one starts switched on.
  EXPECT_TRUE(green(at(image, 140, 340)));

  s.setValueWithoutNotify(0.75f);
  t.setIsOnWithoutNotify(false);
  image = draw();
  EXPECT_TRUE(green(at(image, 500, 120)));
  EXPECT_GT(at(image, 700, 120).r, 220);
  EXPECT_GT(at(image, 140, 340).r, 220);  // an empty white box
}

TEST_F(UiViewDraw, FocusedInputFieldShowsABlinkingCaretAfterItsText) {
  eng::GameObject& c = scenes::canvas(engine, "Canvas");
  eng::GameObject& o = scenes::panel(c, "Field", {100, 100, 600, 80}, {0, 0, 0.3f, 1});
  eng::ui::Text& shown = scenes::label(o, "Text", "", {10, 0, 580, 80}, 40, eng::ui::TextAlign::Left);
  eng::ui::InputField& field = o.add<eng::ui::InputField>();
  field.textComponent = eng::Ref<eng::ui::Text>(shown);
  field.setText("ab");

  // The caret is what a focused field adds to the picture, right after the text.
  auto caret = [&](const PixelImage& plain, const PixelImage& focused, int& leftmost) {
    int n = 0;
    // Stays at kWidth when no pixel differs, so read it only after a count above zero.
    leftmost = kWidth;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (!near(rgba(plain, x, y), rgba(focused, x, y), 8)) {
          ++n;
          leftmost = std::min(leftmost, x);
        }
    return n;
  };
  // The last column holding a colour that is neither the field's nor the canvas's, which is where
  // the text's ink ends. It needs a picture without a caret, or the caret itself would be taken
  // for text.
  auto textEnd = [&](const PixelImage& plain) {
    int right = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (!near(rgba(plain, x, y), bytes({0, 0, 0.3f, 1}), 8) && !near(rgba(plain, x, y), bytes(kBackground), 8))
          right = std::max(right, x);
    return right;
  };
  // Taken before focusing, and at the same clock time as the first focused picture, so that focus
  // is the only difference between them.
  const PixelImage plain = draw(0.25);
  pointers.focus(field);
  int leftmost = 0;
  EXPECT_GT(caret(plain, draw(0.25), leftmost), 10);
  // The caret may begin from one pixel before the last inked column to three pixels after it.
  EXPECT_GE(leftmost, textEnd(plain) - 1);
  EXPECT_LT(leftmost, textEnd(plain) + 4);
  EXPECT_EQ(caret(plain, draw(0.75), leftmost), 0);  // the blink's dark half

  // The field is still focused, so the letters go to it. endEdit() must come before the next
  // picture, or that one would hold a caret too and the comparison would find nothing.
  pointers.typeText("cdefgh");
  pointers.endEdit();
  const PixelImage longer = draw(0.25);
  pointers.focus(field);
  EXPECT_GT(caret(longer, draw(0.25), leftmost), 10);
  EXPECT_GE(leftmost, textEnd(longer) - 1);
}

}  // namespace
}  // namespace render
