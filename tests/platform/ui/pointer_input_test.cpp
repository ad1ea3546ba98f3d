// Pointers on the interface: which control a point reaches, clicks, hover and
// press states, slider drags, toggles, input-field focus and typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/PointerInput.h"

using namespace eng;
using namespace eng::ui;

namespace {

// Records what the widgets call, by name.
struct Calls : Behaviour<Calls> {
  // Points at the fixture's list and is null until SetUp sets it. The methods write through it
  // unchecked, so no event may fire before that.
  std::vector<std::string>* out = nullptr;
  void Clicked(int n) { out->push_back("click " + std::to_string(n)); }
  // std::to_string writes floats with six decimals, so 2.5 is recorded as "value 2.500000".
  void Value(float v) { out->push_back("value " + std::to_string(v)); }
  void Switched(bool on) { out->push_back(on ? "on" : "off"); }
  void Edited(std::string text) { out->push_back("edit " + text); }
  // Widget events find their method by these strings, so a name passed to add() or addValue() must
  // match an entry here.
  static const MethodTable& methodTable() {
    static const MethodTable t{method("Clicked", &Calls::Clicked), method("Value", &Calls::Value),
                               method("Switched", &Calls::Switched), method("Edited", &Calls::Edited)};
    return t;
  }
};

struct PointerInputTest : ::testing::Test {
  Engine engine;
  std::vector<std::string> calls;
  Calls* sink = nullptr;
  // Built from engine, so it must stay declared after it.
  PointerInput pointers{engine};

  void SetUp() override {
    sink = &engine.create("Sink").add<Calls>();
    sink->out = &calls;
  }

  // With anchors and pivot all at (0, 0), position is simply the offset from the parent's corner,
  // and nested offsets add up: a child at (20, 200) in a panel at (400, 200) starts at (420, 400).
  static UiRect& place(GameObject& o, Rect r) {
    UiRect& rect = o.add<UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.position = {r.x, r.y};
    rect.size = {r.w, r.h};
    return rect;
  }
  // The canvas fills the reference size from (0, 0), so the rectangle of a direct child is already
  // in the coordinates the pointer calls use.
  GameObject& canvas(const std::string& name, int sortOrder = 0) {
    GameObject& o = engine.create(name);
    o.add<Canvas>().sortOrder = sortOrder;
    place(o, {0, 0, kReferenceWidth, kReferenceHeight});
    return o;
  }
  // The Image is what gives the object a surface that a pointer can hit.
  GameObject& panel(GameObject& parent, const std::string& name, Rect r) {
    GameObject& o = engine.create(name, &parent);
    place(o, r);
    o.add<Image>();
    return o;
  }
  // The id is bound to the click and comes back as "click <id>", which is how tests tell buttons
  // apart.
  Button& button(GameObject& parent, const std::string& name, Rect r, int id) {
    GameObject& o = panel(parent, name, r);
    Button& b = o.add<Button>();
    b.targetGraphic = Ref<Graphic>(o.get<Image>());
    b.onClick.add(*sink, "Clicked", id);
    return b;
  }
  Text& label(GameObject& parent, const std::string& text, Rect r) {
    GameObject& o = engine.create("Text", &parent);
    place(o, r);
    Text& t = o.add<Text>();
    t.text = text;
    return t;
  }
  // Press and release at one point with no move in between; the pointer id lets a test click with
  // a second finger.
  void click(glm::vec2 p, int pointer = PointerInput::kMouse) {
    pointers.press(pointer, p);
    pointers.release(pointer, p);
  }
};

TEST_F(PointerInputTest, PressAndReleaseOnTheSameButtonIsOneClick) {
  GameObject& c = canvas("Canvas");
  button(c, "A", {100, 100, 200, 80}, 1);
  button(c, "B", {400, 100, 200, 80}, 2);

  click({150, 120});
  EXPECT_EQ(calls, (std::vector<std::string>{"click 1"}));

  calls.clear();
  pointers.press(PointerInput::kMouse, {150, 120});  // down on A, slide off to B
  pointers.move(PointerInput::kMouse, {450, 120});
  pointers.release(PointerInput::kMouse, {450, 120});
  pointers.press(PointerInput::kMouse, {20, 20});  // down on nothing, up on A
  pointers.release(PointerInput::kMouse, {150, 120});
  // Neither gesture counts: the click needs the press and the release on the same button.
  EXPECT_TRUE(calls.empty());

  // Sliding off and back before letting go still clicks, as on a phone.
  pointers.press(PointerInput::kMouse, {150, 120});
  pointers.move(PointerInput::kMouse, {20, 20});
  // (299, 179) lies just inside A, which spans 100 to 300 across and 100 to 180 down.
  pointers.move(PointerInput::kMouse, {299, 179});
  pointers.release(PointerInput::kMouse, {299, 179});
  EXPECT_EQ(calls, (std::vector<std::string>{"click 1"}));
}

// Canvas sort order is compared first, then the order of siblings within a canvas. The graphic
// found on top settles the matter, even if no control belongs to it.
TEST_F(PointerInputTest, TheTopmostGraphicDecidesWhichControlIsReached) {
  GameObject& low = canvas("Low", 0);
  GameObject& high = canvas("High", 5);
  GameObject& lower = canvas("Lower", -1);
  button(high, "OnTop", {0, 0, 100, 100}, 1);
  button(low, "Under", {0, 0, 100, 100}, 2);
  button(low, "First", {200, 0, 100, 100}, 3);
  button(low, "Later", {250, 0, 100, 100}, 4);      // later sibling, overlaps First
  panel(low, "Blocker", {400, 0, 100, 100});
  button(lower, "Hidden", {400, 0, 100, 100}, 5);   // under the blocking panel
  Button& labelled = button(low, "Labelled", {600, 0, 100, 100}, 6);
  label(labelled.object(), "Go", {0, 0, 100, 100});  // labels catch no pointer
  GameObject& icon = panel(labelled.object(), "Icon", {10, 10, 20, 20});  // a picture on the button

  click({50, 50});
  // 260 lies in both First (200 to 300) and Later (250 to 350), and the later sibling wins; 210 on
  // the next line lies in First alone.
  click({260, 50});
  click({210, 50});
  // The panel has no control of its own, so the click is swallowed and does not fall through to
  // Hidden on the canvas below.
  click({450, 50});
  click({650, 50});
  click({615, 15});
  EXPECT_EQ(calls, (std::vector<std::string>{"click 1", "click 4", "click 3", "click 6", "click 6"}));
  // targetAt() names the picture that was hit, while the click on it went to the button that is
  // its parent.
  EXPECT_EQ(targetAt(engine, {615, 15}), &icon);
  EXPECT_EQ(selectableAt(engine, {450, 50}), nullptr);

  calls.clear();
  // With the upper canvas inactive the same point reaches the button that was covered.
  high.setActive(false);
  click({50, 50});
  EXPECT_EQ(calls, (std::vector<std::string>{"click 2"}));
}

// Four separate reasons for no click: a control that is not interactable, an inactive object, a
// picture that ignores pointers and a picture that is switched off.
TEST_F(PointerInputTest, UnusableAndHiddenButtonsTakeNoClick) {
  GameObject& c = canvas("Canvas");
  Button& off = button(c, "Off", {0, 0, 100, 100}, 1);
  off.interactable = false;
  Button& hidden = button(c, "Hidden", {200, 0, 100, 100}, 2);
  hidden.object().setActive(false);
  Button& notTarget = button(c, "NoTarget", {400, 0, 100, 100}, 3);
  notTarget.object().get<Image>()->raycastTarget = false;
  Button& noPicture = button(c, "NoPicture", {600, 0, 100, 100}, 4);
  noPicture.object().get<Image>()->setEnabled(false);

  click({50, 50});
  click({250, 50});
  click({450, 50});
  click({650, 50});
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(pointers.stateOf(off), SelectionState::Disabled);
  EXPECT_EQ(pointers.tintOf(off), off.colors.disabled);

  // Made usable between press and release: the press never counted.
  off.interactable = true;
  pointers.release(PointerInput::kMouse, {50, 50});
  EXPECT_TRUE(calls.empty());
}

TEST_F(PointerInputTest, HoverAndPressShowInTheButtonState) {
  GameObject& c = canvas("Canvas");
  Button& b = button(c, "B", {100, 100, 100, 100}, 1);
  b.colors.highlighted = {0, 1, 0, 1};
  b.colors.pressed = {0, 0, 1, 1};
  EXPECT_EQ(pointers.stateOf(b), SelectionState::Normal);
  pointers.move(PointerInput::kMouse, {150, 150});
  EXPECT_EQ(pointers.stateOf(b), SelectionState::Highlighted);
  EXPECT_EQ(pointers.tintOf(b), b.colors.highlighted);
  pointers.press(PointerInput::kMouse, {150, 150});
  EXPECT_EQ(pointers.stateOf(b), SelectionState::Pressed);
  EXPECT_EQ(pointers.tintOf(b), b.colors.pressed);
  // Sliding off drops the pressed look while the button is still held, and the release out here
  // makes no click.
  pointers.move(PointerInput::kMouse, {20, 20});
  EXPECT_EQ(pointers.stateOf(b), SelectionState::Normal);
  pointers.release(PointerInput::kMouse, {20, 20});

  // A finger highlights nothing once lifted.
  pointers.press(7, {150, 150});
  EXPECT_EQ(pointers.stateOf(b), SelectionState::Pressed);
  pointers.release(7, {150, 150});
  EXPECT_EQ(pointers.stateOf(b), SelectionState::Normal);
  // The single click is the finger's; the mouse press ended outside the button.
  EXPECT_EQ(calls, (std::vector<std::string>{"click 1"}));
}

// Each pointer id keeps its own press, so finger 2 can complete a click while finger 1 still holds
// another button.
TEST_F(PointerInputTest, FingersWorkControlsIndependently) {
  GameObject& c = canvas("Canvas");
  Button& held = button(c, "Held", {0, 0, 100, 100}, 1);
  button(c, "Tapped", {200, 0, 100, 100}, 2);
  pointers.press(1, {50, 50});
  click({250, 50}, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"click 2"}));
  EXPECT_EQ(pointers.stateOf(held), SelectionState::Pressed);
  // A cancel forgets the press, so the release that follows on the same button does not click.
  pointers.cancel(1);
  pointers.release(1, {50, 50});
  EXPECT_EQ(calls, (std::vector<std::string>{"click 2"}));
  EXPECT_EQ(pointers.stateOf(held), SelectionState::Normal);
}

// The value follows the horizontal position along the track: (200 - 100) / 400 of the range 0 to
// 10 is 2.5, and x = 400 gives 7.5.
TEST_F(PointerInputTest, SliderJumpsToThePressAndFollowsTheDrag) {
  GameObject& c = canvas("Canvas");
  GameObject& o = engine.create("Slider", &c);  // no picture: the window draws its track
  place(o, {100, 100, 400, 40});
  Slider& s = o.add<Slider>();
  s.minValue = 0;
  s.maxValue = 10;
  s.onValueChanged.addValue(*sink, "Value");

  pointers.press(PointerInput::kMouse, {200, 120});
  EXPECT_FLOAT_EQ(s.value(), 2.5f);
  pointers.move(PointerInput::kMouse, {400, 300});  // off the slider vertically: still dragging
  EXPECT_FLOAT_EQ(s.value(), 7.5f);
  // x = 900 is past the track's end at 500, so the value stops at the maximum.
  pointers.move(PointerInput::kMouse, {900, 120});
  EXPECT_FLOAT_EQ(s.value(), 10.0f);
  pointers.release(PointerInput::kMouse, {900, 120});
  pointers.move(PointerInput::kMouse, {100, 120});  // hovering does not drag
  EXPECT_FLOAT_EQ(s.value(), 10.0f);

  s.wholeNumbers = true;
  // (235 - 100) / 400 * 10 is 3.375, which whole numbers turn into 3.
  pointers.press(PointerInput::kMouse, {235, 120});  // 3.375
  EXPECT_FLOAT_EQ(s.value(), 3.0f);
  // Four changes were reported: 2.5, 7.5, 10 and 3. The release, the hover and setting
  // wholeNumbers reported none.
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(PointerInputTest, ToggleFlipsOnAClick) {
  GameObject& c = canvas("Canvas");
  Toggle& t = panel(c, "Toggle", {100, 100, 40, 40}).add<Toggle>();
  t.onValueChanged.addValue(*sink, "Switched");
  // The first click reports "off" because a new toggle starts switched on.
  click({110, 110});
  click({110, 110});
  EXPECT_EQ(calls, (std::vector<std::string>{"off", "on"}));
}

TEST_F(PointerInputTest, InputFieldTakesFocusAndTextAndConfirmsOnLeaving) {
  GameObject& c = canvas("Canvas");
  GameObject& o = panel(c, "Name", {100, 100, 300, 50});
  Text& shown = label(o, "", {0, 0, 300, 50});
  InputField& field = o.add<InputField>();
  field.textComponent = Ref<Text>(shown);
  // The limit counts UTF-8 bytes, not characters: "Zoë" takes four of the five.
  field.characterLimit = 5;
  field.onEndEdit.addValue(*sink, "Edited");
  button(c, "Elsewhere", {600, 100, 100, 100}, 9);

  pointers.typeText("lost");  // nothing has the focus yet
  EXPECT_EQ(field.text(), "");
  click({150, 120});
  ASSERT_EQ(pointers.focused(), &field);
  EXPECT_EQ(pointers.stateOf(field), SelectionState::Highlighted);
  pointers.typeText("Zoë");  // four bytes of the field's five
  pointers.typeText("aé");   // "é" would need two more
  // The "a" took the fifth byte and the "é" was dropped whole, so a character is never cut in
  // half.
  EXPECT_EQ(field.text(), "Zoëa");
  EXPECT_EQ(shown.text, "Zoëa");
  pointers.erase();
  EXPECT_EQ(field.text(), "Zoë");
  pointers.erase();
  pointers.typeText("ë");  // the whole two-byte character went
  // Typing and erasing report nothing; onEndEdit waits until the edit is confirmed.
  EXPECT_TRUE(calls.empty());

  click({650, 150});  // a press elsewhere confirms, then the button clicks
  // The order matters: the edit is reported on the press, before the release makes the button
  // click.
  EXPECT_EQ(calls, (std::vector<std::string>{"edit Zoë", "click 9"}));
  EXPECT_EQ(pointers.focused(), nullptr);

  calls.clear();
  click({150, 120});
  // One byte fits after the four of "Zoë", so the field is exactly full.
  pointers.typeText("!");
  pointers.endEdit();  // Enter
  EXPECT_EQ(calls, (std::vector<std::string>{"edit Zoë!"}));

  calls.clear();
  click({150, 120});
  // Unlike a press elsewhere or endEdit(), this ends the focus without calling onEndEdit, and the
  // typed "x" goes nowhere.
  o.setActive(false);  // the field leaves the screen: focus goes quietly
  pointers.typeText("x");
  EXPECT_EQ(pointers.focused(), nullptr);
  EXPECT_TRUE(calls.empty());
}

// The name and the label text are both matched without regard to case, and buttons that cannot be
// used are passed over.
TEST_F(PointerInputTest, VisibleButtonIsFoundByNameOrLabel) {
  GameObject& c = canvas("Canvas");
  Button& byName = button(c, "Pause", {0, 0, 50, 50}, 1);
  EXPECT_EQ(findVisibleButton(engine, "pause"), &byName);
  byName.interactable = false;
  EXPECT_EQ(findVisibleButton(engine, "Pause"), nullptr);
  Button& byLabel = button(c, "TopRight", {100, 0, 50, 50}, 2);
  label(byLabel.object(), "PAUSE", {0, 0, 50, 50});
  // The unusable button named "Pause" still exists; the search goes past it to the one labelled
  // "PAUSE".
  EXPECT_EQ(findVisibleButton(engine, "Pause"), &byLabel);
  c.setActive(false);
  EXPECT_EQ(findVisibleButton(engine, "Pause"), nullptr);
}

// Canvases are sorted by sortOrder, and equal values keep the order in which they were created: B
// (0), Nested (1), then A and C (both 2). The disabled canvas is left out.
TEST(CanvasOrder, SortOrderThenSceneOrderAndNestedCanvasesOnTheirOwn) {
  Engine engine;
  auto make = [&](const char* name, int order, GameObject* parent = nullptr) -> Canvas& {
    GameObject& o = engine.create(name, parent);
    o.add<UiRect>();
    Canvas& c = o.add<Canvas>();
    c.sortOrder = order;
    return c;
  };
  Canvas& a = make("A", 2);
  Canvas& b = make("B", 0);
  Canvas& c = make("C", 2);
  Canvas& nested = make("Nested", 1, &b.object());
  engine.create("Plain", &b.object()).add<UiRect>();
  Canvas& off = make("Off", 0);
  off.setEnabled(false);
  EXPECT_EQ(canvasesInDrawOrder(engine), (std::vector<Canvas*>{&b, &nested, &a, &c}));

  // The walk over B stops at the nested canvas, which has its own place in the order, so only B
  // and its plain child are visited.
  std::vector<std::string> seen;
  forEachUiObject(b, [&](GameObject& o) { seen.push_back(o.name()); });
  EXPECT_EQ(seen, (std::vector<std::string>{"B", "Plain"}));
}

}  // namespace

// A modal dialog holds back the controls it covers, whoever presses them (a
// pointer, a key's button lookup, a direct press), and gives them back when
// it closes; controls outside what it covers and its own stay usable.
TEST_F(PointerInputTest, AModalDialogHoldsBackWhatItCoversUntilItCloses) {
  GameObject& root = canvas("Canvas");
  GameObject& screen = panel(root, "Screen", {0, 0, 1280, 720});
  Button& next = button(screen, "Next", {1100, 300, 80, 80}, 1);
  GameObject& bar = panel(root, "Bar", {0, 0, 1280, 60});
  Button& outside = button(bar, "Shop", {0, 0, 100, 60}, 2);
  GameObject& dialog = panel(screen, "Dialog", {400, 200, 400, 300});
  Button& yes = button(dialog, "Yes", {20, 200, 150, 60}, 3);  // at (420, 400) on the canvas
  // The dialog is itself a child of the screen it covers, so its own controls have to be exempt or
  // Yes would be blocked as well.
  dialog.add<Modal>().covers = Ref<GameObject>(screen);

  EXPECT_FALSE(next.usable());
  EXPECT_EQ(pointers.stateOf(next), SelectionState::Disabled);  // and looks it
  // A direct press from code is refused as well, and the false return tells the caller so.
  EXPECT_FALSE(next.press());
  click({1120, 320});
  EXPECT_EQ(findVisibleButton(engine, "Next"), nullptr);
  EXPECT_TRUE(outside.usable());
  click({450, 420});
  // The only entry is the click on Yes, which shows that neither the direct press nor the click on
  // Next got through.
  EXPECT_TRUE(calls == std::vector<std::string>{"click 3"});
  EXPECT_TRUE(yes.usable());

  // Hiding the dialog is enough to lift the hold; Next needs no reset of its own.
  dialog.setActive(false);
  EXPECT_TRUE(next.usable());
  EXPECT_NE(pointers.stateOf(next), SelectionState::Disabled);
  click({1120, 320});
  EXPECT_EQ(calls.back(), "click 1");

  // Without `covers`, the whole canvas waits.
  dialog.get<Modal>()->covers = {};
  dialog.setActive(true);
  // The Shop button was usable before because the bar lies outside the covered screen; with the
  // whole canvas held back it is blocked too, and only the dialog's own button still works.
  EXPECT_FALSE(outside.usable());
  EXPECT_FALSE(next.usable());
  EXPECT_TRUE(yes.usable());
}
