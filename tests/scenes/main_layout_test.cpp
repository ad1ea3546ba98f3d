// The menu scene's layout: on every screen a player can reach, each visible
// control lies inside the canvas and inside its parent's rectangle, no two
// visible controls of one parent overlap, and the coins button of the
// rewarded video covers nothing of the screens under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Widgets.h"
#include "runner/Game.h"

namespace scenes {
namespace {

// True if `r` lies within `in`, with half a unit allowed at each edge so that rounding is no
// fault: in a parent 100 wide starting at 0, a control may reach 100.5.
bool inside(const eng::ui::Rect& in, const eng::ui::Rect& r) {
  const float slack = 0.5f;
  return r.x >= in.x - slack && r.y >= in.y - slack && r.x + r.w <= in.x + in.w + slack &&
         r.y + r.h <= in.y + in.h + slack;
}

// The comparisons are strict, so rectangles that only touch do not overlap: one that ends at x =
// 50 and one that starts there are apart.
bool overlap(const eng::ui::Rect& a, const eng::ui::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The object must have a UiRect; it is used here without a test.
eng::ui::Rect rectOf(const eng::GameObject& o) { return o.get<eng::ui::UiRect>()->rect(); }

// Every layout fault among the visible controls under `o`.
void check(const eng::GameObject& o, std::vector<std::string>& faults) {
  // A hidden object ends the search for everything below it, since a player can't see any of it.
  if (!o.activeInHierarchy()) return;
  // Holds only the direct children that can be selected. Deeper ones are handled by the recursive
  // call with their own parent, so controls of different parents are never compared with each
  // other.
  std::vector<const eng::GameObject*> controls;
  for (const auto& child : o.children()) {
    if (!child->activeInHierarchy()) continue;
    if (child->get<eng::ui::Selectable>() && child->get<eng::ui::UiRect>()) controls.push_back(child.get());
    check(*child, faults);
  }
  const eng::ui::Rect canvas{0, 0, eng::ui::kReferenceWidth, eng::ui::kReferenceHeight};
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const eng::ui::Rect r = rectOf(*controls[i]);
    if (!inside(canvas, r)) faults.push_back(controls[i]->path() + " leaves the canvas");
    // A parent without a rectangle sets no bounds; its controls are held to the canvas only.
    if (o.get<eng::ui::UiRect>() && !inside(rectOf(o), r)) faults.push_back(controls[i]->path() + " leaves its parent");
    // Starting at i + 1 looks at each pair once, so an overlap is reported once.
    for (std::size_t j = i + 1; j < controls.size(); ++j)
      if (overlap(r, rectOf(*controls[j])))
        faults.push_back(controls[i]->path() + " overlaps " + controls[j]->path());
  }
}

// What of the screens under the coins screen the coins button would cover.
void coveredBy(const eng::ui::Rect& button, const eng::GameObject& o, std::vector<std::string>& faults) {
  if (!o.activeInHierarchy()) return;
  // Texts count here as well as controls, because a button lying over a label hides it.
  if ((o.get<eng::ui::Selectable>() || o.get<eng::ui::Text>()) && o.get<eng::ui::UiRect>() &&
      overlap(button, rectOf(o)))
    faults.push_back(o.path() + " lies under the coins button");
  for (const auto& child : o.children()) coveredBy(button, *child, faults);
}

// A booted headless game that the test drives like a player: `press` moves from screen to screen
// and `expectTidy` checks whatever is showing then.
class MainLayout : public ::testing::Test {
 protected:
  MainLayout() {
    runner::Options o;
    o.headless = true;
    o.savePath = ":memory:";
    game = std::make_unique<runner::Game>(o, nullptr);
    game->boot();
    frames(3);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game->step();
  }
  // Presses the button at `path` and steps two frames so the screen can change. The function
  // returns nothing because the ASSERT macros need that; a failure leaves only this helper, and
  // the test goes on.
  void press(const std::string& path) {
    eng::GameObject* o = game->engine().findPath(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->get<eng::ui::Button>()->press()) << path;
    frames(2);
  }
  void expectTidy(const std::string& screen) {
    std::vector<std::string> faults;
    game->engine().forEachRoot([&](eng::GameObject& root) { check(root, faults); });
    const eng::GameObject* coins = game->engine().findPath("Canvas/CoinsScreen/GetMoreCoins");
    ASSERT_NE(coins, nullptr);
    // In this loop `screen` is the path of a scene object; the message after it uses the parameter
    // again. Hidden screens add no faults, as coveredBy returns at once for them.
    for (const char* screen : {"Canvas/MainScreen", "Canvas/MissionsScreen", "Canvas/SelectionPannel",
                               "Canvas/WeaponsScreen"})
      coveredBy(rectOf(*coins), *game->engine().findPath(screen), faults);
    // Comparing with an empty list makes a failure print every fault found, not just a count.
    EXPECT_EQ(faults, std::vector<std::string>{}) << "on " << screen;
  }
  std::unique_ptr<runner::Game> game;
};

// One walk through the menu. Each press relies on the screen the one before it opened, so the
// steps can't be reordered or dropped singly.
TEST_F(MainLayout, EveryScreenKeepsItsControlsApartAndOnTheCanvas) {
  expectTidy("the first start");
  press("Canvas/GdprSettings/Accept");
  press("Canvas/Languages/OK");
  expectTidy("the main menu");
  press("Canvas/MainScreen/Settings");
  expectTidy("the settings");
  press("Canvas/SettingsScreen/Back");
  press("Canvas/MainScreen/Profile");
  expectTidy("the profile");
  press("Canvas/ProfilePanel/Close");
  press("Canvas/MainScreen/LuckyWheel");
  // Opened by hand instead of through play, so that the lottery is checked with its pop-up
  // showing.
  game->engine().findPath("Canvas/MainScreen/Lottery/GoldPopUp")->setActive(true);
  expectTidy("the lottery");
  press("Canvas/MainScreen/Lottery/Close");
  press("Canvas/MainScreen/Play");
  expectTidy("the armory");
  // Set just before Buy so that the press brings up the gold-brick offer, whose No button is
  // pressed next.
  game->store().setInt("TotalCoins", 2950);
  press("Canvas/WeaponsScreen/Buy");
  expectTidy("the gold-brick offer");
  press("Canvas/WeaponsScreen/BuyWithGoldDlg/No");
  press("Canvas/WeaponsScreen/Back");
  expectTidy("the mission map");
  press("Canvas/MissionsScreen/Levels/1");
  expectTidy("the briefing");
  press("Canvas/SelectionPannel/Play");
  // Lets the game run on from the briefing until the loading screen is up.
  frames(70);
  expectTidy("the loading screen");
}

}  // namespace
}  // namespace scenes
