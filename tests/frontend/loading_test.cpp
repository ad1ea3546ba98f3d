// The loading bar's timed fill, and the held-back background load.
#include "frontend/MyLoading.h"
#include "frontend/Tips.h"

#include <gtest/gtest.h>

#include <set>

#include "MenuGame.h"

namespace game {
namespace {

struct FillCase {
  double dt;
  int steps;   // fill changes before the scene change
  int frames;  // frames from the bar's first run to the scene change
};

class LoadingBar : public ::testing::TestWithParam<FillCase> {};

TEST_P(LoadingBar, StepsFollowTheFrameRate) {
  const FillCase& c = GetParam();
  testing::MenuGame menu(c.dt);
  eng::Engine& engine = menu.engine();
  eng::ui::Image* fill = nullptr;
  engine.registerScene("LoadingBar", [&](eng::Engine& e, eng::Scene&) {
    eng::GameObject& screen = e.create("LoadingScreen");
    fill = &screen.add<eng::ui::Image>();
    fill->fillAmount = 0.0f;
    screen.add<Tips>().LoadingFillImage = *fill;
  });
  engine.loadSceneNow("LoadingBar");
  std::set<float> shown;
  int frames = 0;
  while (engine.activeSceneName() == "LoadingBar" && frames < 2000) {
    menu.frames(1);
    ++frames;
    if (engine.activeSceneName() == "LoadingBar" && fill->fillAmount > 0.0f) shown.insert(fill->fillAmount);
  }
  EXPECT_EQ(engine.activeSceneName(), "Gameplay");
  // The first frame runs the bar's start; every step waits 0.1 s.
  EXPECT_EQ(frames - 1, c.frames);
  EXPECT_EQ(static_cast<int>(shown.size()), c.steps - 1);  // the last step's fill is replaced by the scene change
  EXPECT_LT(*shown.rbegin(), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Table, LoadingBar,
                         ::testing::Values(FillCase{1.0 / 60.0, 85, 85 * 6}, FillCase{1.0 / 30.0, 43, 43 * 3}),
                         [](const auto& info) { return info.param.dt < 0.02 ? "At60" : "At30"; });

TEST(BackgroundLoad, WaitsForSwitchSceneAndDoesNothingWithoutAName) {
  testing::MenuGame menu;
  eng::Engine& engine = menu.engine();
  MyLoading* named = nullptr;
  MyLoading* unnamed = nullptr;
  engine.registerScene("Holding", [&](eng::Engine& e, eng::Scene&) {
    unnamed = &e.create("Unnamed").add<MyLoading>();
    named = &e.create("Named").add<MyLoading>();
    named->sceneName = "Gameplay";
  });
  engine.loadSceneNow("Holding");
  unnamed->SwitchScene();
  menu.frames(30);
  EXPECT_EQ(engine.activeSceneName(), "Holding");
  named->SwitchScene();
  menu.frames(1);
  EXPECT_EQ(engine.activeSceneName(), "Gameplay");
}

}  // namespace
}  // namespace game
