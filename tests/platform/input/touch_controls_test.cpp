// Touches on the on-screen controls: buttons held by a touch, their gating,
// the released state, the joystick's axes, and touches elsewhere turning the view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/TouchControls.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Widgets.h"

namespace {

using eng::GameObject;
using eng::TouchButton;

// Drives on-screen controls with made-up touches and checks what the game reads from the virtual
// input. A test lays out controls on a canvas, feeds touches by id, and steps the engine once so
// that the input step publishes the result; buttons, axes and look deltas are read after that.
// Coordinates grow downwards on the screen, while look and stick values grow upwards. The
// component here counts calls made to it by method name, which shows that a button's bindings ran.
class Counter : public eng::Behaviour<Counter> {
 public:
  int presses = 0;
  void Count() { ++presses; }
  static const eng::MethodTable& methodTable() {
    static const eng::MethodTable t{eng::method("Count", &Counter::Count)};
    return t;
  }
};

class TouchControls : public ::testing::Test {
 protected:
  eng::Engine engine;
  eng::VirtualInput& input = eng::VirtualInput::of(engine);
  GameObject* canvas = nullptr;

  // Anchors from corner to corner with zero extra size stretch the canvas over its whole area, so
  // controls can be placed in plain screen coordinates.
  void SetUp() override {
    canvas = &engine.create("Canvas");
    canvas->add<eng::ui::Canvas>();
    eng::ui::UiRect& r = canvas->add<eng::ui::UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.size = {0, 0};
  }
  // Puts anchors and pivot at the same corner, so position is the rect's lowest x and y: {1000,
  // 500, 150, 150} covers x 1000 to 1150 and y 500 to 650. Needs the canvas made in SetUp.
  GameObject& control(const std::string& name, eng::ui::Rect rect) {
    GameObject& o = engine.create(name, canvas);
    eng::ui::UiRect& r = o.add<eng::ui::UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.position = {rect.x, rect.y};
    r.size = {rect.w, rect.h};
    return o;
  }
  TouchButton& button(const std::string& name, const std::string& buttonName, eng::ui::Rect rect) {
    return control(name, rect).addWith<TouchButton>([&](TouchButton& b) { b.buttonName = buttonName; });
  }
  void frame() { engine.step(1.0 / 60); }
};

TEST_F(TouchControls, ATouchHoldsTheButtonUnderItUntilItEnds) {
  button("FireButton", "Fire", {1000, 500, 150, 150});
  input.touchBegan(1, {1050, 550});
  frame();
  EXPECT_TRUE(input.getButtonDown("Fire"));
  input.touchMoved(1, {1300, 200});  // sliding off keeps it held, and does not turn the view
  frame();
  EXPECT_TRUE(input.getButton("Fire"));
  EXPECT_EQ(input.lookDelta(), glm::vec2(0, 0));
  input.touchEnded(1);
  frame();
  EXPECT_TRUE(input.getButtonUp("Fire"));
}

// Sideways moves add up to 10 + 15 = 25. The finger goes from y 300 to 290, which is up on the
// screen, so the look delta is +10.
TEST_F(TouchControls, TouchesOutsideTheControlsTurnTheViewWithYUp) {
  button("FireButton", "Fire", {1000, 500, 150, 150});
  input.touchBegan(4, {600, 300});
  input.touchMoved(4, {610, 290});
  input.touchMoved(4, {625, 290});
  frame();
  EXPECT_EQ(input.lookDelta(), glm::vec2(25, 10));
  EXPECT_FALSE(input.getButton("Fire"));
}

TEST_F(TouchControls, GatedOrIgnoredButtonsRefuseTouchesAndPresses) {
  GameObject& g = control("Grenade", {100, 100, 100, 100});
  auto& gate = g.add<eng::ui::Button>();
  auto& image = g.add<eng::ui::Image>();
  TouchButton& b = g.addWith<TouchButton>([&](TouchButton& t) {
    t.buttonName = "Throw Grenade";
    t.gate = eng::Ref<eng::ui::Selectable>(&gate);
    t.surface = eng::Ref<eng::ui::Graphic>(&image);
  });
  gate.interactable = false;
  EXPECT_FALSE(b.press());
  input.touchBegan(1, {150, 150});
  frame();
  EXPECT_FALSE(input.getButton("Throw Grenade"));
  EXPECT_EQ(input.lookDelta(), glm::vec2(0, 0));
  input.touchEnded(1);

  // With the gate open again, the next refusal can come only from the image that takes no
  // raycasts.
  gate.interactable = true;
  image.raycastTarget = false;
  EXPECT_FALSE(b.press());
  image.raycastTarget = true;
  EXPECT_TRUE(b.press());
}

// The binding runs inside the call, before any frame. Press and release both come before the input
// step, yet the next frame still reports the button as down and the one after as up.
TEST_F(TouchControls, APressRunsItsBindingsAndATapLastsOneFrame) {
  GameObject& o = control("Grenade", {100, 100, 100, 100});
  Counter& counter = o.add<Counter>();
  TouchButton& b = o.addWith<TouchButton>([&](TouchButton& t) {
    t.buttonName = "Throw Grenade";
    t.onDown.add(counter, "Count");
  });
  b.call("Tap");
  EXPECT_EQ(counter.presses, 1);
  EXPECT_FALSE(b.pressed());
  frame();
  EXPECT_TRUE(input.getButtonDown("Throw Grenade"));
  frame();
  EXPECT_FALSE(input.getButton("Throw Grenade"));
  EXPECT_TRUE(input.getButtonUp("Throw Grenade"));
}

TEST_F(TouchControls, TheReleasedStateIgnoresTheTouchThatWasHoldingIt) {
  TouchButton& b = button("FireButton", "Fire", {1000, 500, 150, 150});
  input.touchBegan(1, {1050, 550});
  frame();
  // Touch 1 is still on the button, but moving it must not press the button again; that takes a
  // new touch, here id 2.
  b.SetReleased();
  input.touchMoved(1, {1060, 560});
  frame();
  EXPECT_FALSE(input.getButton("Fire"));
  EXPECT_FALSE(b.pressed());
  input.touchEnded(1);
  input.touchBegan(2, {1050, 550});  // touched again
  frame();
  EXPECT_TRUE(input.getButtonDown("Fire"));
}

// A press made from code has no touch that could end it, so deactivation has to release the
// button. It also takes the control off the input's list, which is why the later touch finds
// nothing.
TEST_F(TouchControls, HidingAControlLetsGoOfItAndItTakesNoTouches) {
  TouchButton& b = button("FireButton", "Fire", {1000, 500, 150, 150});
  EXPECT_TRUE(b.press());
  frame();
  b.object().setActive(false);
  frame();
  EXPECT_FALSE(input.getButton("Fire"));
  input.touchBegan(1, {1050, 550});
  frame();
  EXPECT_FALSE(input.getButton("Fire"));
  EXPECT_TRUE(input.controls().empty());
}

// The point (100, 100) lies inside both rects, and the button created later wins.
TEST_F(TouchControls, TheLastEnabledOfOverlappingControlsTakesTheTouch) {
  button("Under", "Crouch", {0, 0, 200, 200});
  button("Over", "Prone", {50, 50, 100, 100});
  input.touchBegan(1, {100, 100});
  frame();
  EXPECT_TRUE(input.getButton("Prone"));
  EXPECT_FALSE(input.getButton("Crouch"));
}

// A touch position on the screen and the axes it should give, with y up in the axes.
struct StickCase {
  const char* name;
  glm::vec2 touch;
  glm::vec2 axes;
};

// Adds the parameter through WithParamInterface because TouchControls is already a test fixture;
// TestWithParam would bring in a second Test base.
class Joystick : public TouchControls, public ::testing::WithParamInterface<StickCase> {};

TEST_P(Joystick, OffsetFromTheCentreSetsTheAxes) {
  GameObject& o = control("Stick", {100, 420, 200, 200});  // centre (200, 520)
  auto& knob = engine.create("Knob", &o).add<eng::ui::UiRect>();
  // A rest position other than zero shows that release puts the knob back where it was, not at the
  // origin.
  knob.position = {5, 5};
  auto& stick = o.addWith<eng::TouchJoystick>([&](eng::TouchJoystick& j) {
    j.range = 80;
    j.knob = eng::Ref<eng::ui::UiRect>(&knob);
  });
  input.touchBegan(1, {200, 520});
  input.touchMoved(1, GetParam().touch);
  frame();
  EXPECT_NEAR(input.getAxis("Horizontal"), GetParam().axes.x, 1e-4f);
  EXPECT_NEAR(input.getAxis("Vertical"), GetParam().axes.y, 1e-4f);
  EXPECT_NEAR(stick.value().x, GetParam().axes.x, 1e-4f);
  input.touchEnded(1);
  frame();
  EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input.getAxis("Vertical"), 0.0f);
  EXPECT_EQ(knob.position, glm::vec2(5, 5));
}

// Axes are the offset from the centre divided by the range of 80: 40 to the right gives 0.5. The
// last case is (-200, 200) off, far past the range, so its length is cut to 1 and each axis
// becomes -0.707. The names become parts of test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Joystick,
                         ::testing::Values(StickCase{"centre", {200, 520}, {0, 0}},
                                           StickCase{"half_right", {240, 520}, {0.5f, 0}},
                                           StickCase{"full_up", {200, 440}, {0, 1}},
                                           StickCase{"beyond_range_down_left", {0, 720}, {-0.70710678f, -0.70710678f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
