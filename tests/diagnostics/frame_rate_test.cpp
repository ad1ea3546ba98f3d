// The frame-rate read-outs: the overlay's text and size, both averages from
// their first frames, and what a pause does to each.
#include <gtest/gtest.h>

#include <string>

#include "diagnostics/FPSDisplay.h"
#include "diagnostics/showFPS.h"
#include "platform/core/Engine.h"
#include "platform/ui/ImmediateGui.h"

namespace {

struct TextCase {
  float deltaTime;
  const char* text;
};

class OverlayText : public ::testing::TestWithParam<TextCase> {};

TEST_P(OverlayText, MillisecondsToOneDecimalAndWholeFramesPerSecond) {
  EXPECT_EQ(game::FPSDisplay::format(GetParam().deltaTime), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, OverlayText,
                         ::testing::Values(TextCase{1.0f / 60, "16.7 ms (60 fps)"}, TextCase{0.1f, "100.0 ms (10 fps)"},
                                           TextCase{0.0625f, "62.5 ms (16 fps)"},
                                           TextCase{0.4f, "400.0 ms (3 fps)"},  // 2.5 fps: halves away from zero
                                           TextCase{0.00025f, "0.3 ms (4000 fps)"}, TextCase{0.02f, "20.0 ms (50 fps)"},
                                           TextCase{0.0f, "0.0 ms (Infinity fps)"}));

struct SizeCase {
  int height, size;
};

class OverlaySize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(OverlaySize, TwoPercentOfTheScreenHeightRoundedDown) {
  EXPECT_EQ(game::FPSDisplay::fontSize(GetParam().height), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Table, OverlaySize,
                         ::testing::Values(SizeCase{1080, 21}, SizeCase{720, 14}, SizeCase{50, 1}, SizeCase{49, 0},
                                           SizeCase{0, 0}, SizeCase{2160, 43}));

TEST(FrameRateDisplays, TheOverlayIsOneDarkBlueLabelAcrossTheTopEachFrameOnlyWhenDrawn) {
  eng::Engine engine;
  eng::ImmediateGui& gui = eng::ImmediateGui::of(engine);
  gui.setScreenSize(1920, 1080);
  game::FPSDisplay& display = engine.create("Diagnostics").add<game::FPSDisplay>();
  // Headless: nobody draws the pass, so there is no label to make.
  engine.step(1.0 / 60);
  EXPECT_TRUE(gui.labels().empty());
  gui.setDrawn(true);
  for (int i = 0; i < 3; ++i) engine.step(1.0 / 60);
  ASSERT_EQ(gui.labels().size(), 1u);  // this frame's only
  const eng::GuiLabel& l = gui.labels()[0];
  EXPECT_EQ(l.rect.x, 0);
  EXPECT_EQ(l.rect.y, 0);
  EXPECT_EQ(l.rect.w, 1920);
  EXPECT_EQ(l.rect.h, 21);
  EXPECT_EQ(l.fontSize, 21);
  EXPECT_EQ(l.color, eng::ui::Color(0, 0, 0.5f, 1));
  EXPECT_EQ(l.align, eng::ui::TextAlign::TopLeft);
  EXPECT_EQ(l.text, game::FPSDisplay::format(display.smoothedDeltaTime()));
  // Settled on a steady frame time the text stays right from frame to frame.
  for (int i = 0; i < 120; ++i) {
    engine.step(1.0 / 30);
    ASSERT_EQ(gui.labels()[0].text, game::FPSDisplay::format(display.smoothedDeltaTime())) << "frame " << i;
  }
  EXPECT_EQ(gui.labels()[0].text, "33.3 ms (30 fps)");
}

TEST(FrameRateDisplays, BothStartHighAndSettleAndOnlyTheLabelClimbsWhilePaused) {
  eng::Engine engine;
  game::FPSDisplay& overlay = engine.create("Diagnostics").add<game::FPSDisplay>();
  eng::GameObject& label = engine.create("Fps");
  eng::ui::Text& text = label.add<eng::ui::Text>();
  game::showFPS& rate = label.add<game::showFPS>();
  engine.step(1.0 / 60);
  // One frame in: a tenth of the frame time, so ten times the frame rate.
  EXPECT_EQ(text.text, "600");
  EXPECT_EQ(game::FPSDisplay::format(overlay.smoothedDeltaTime()), "1.7 ms (600 fps)");
  for (int i = 0; i < 120; ++i) engine.step(1.0 / 60);
  EXPECT_EQ(text.text, "61");  // just short of 1/60 s from below, rounded up
  EXPECT_EQ(game::FPSDisplay::format(overlay.smoothedDeltaTime()), "16.7 ms (60 fps)");

  // Written over by something else, the label gets its number back.
  text.text = "x";
  engine.step(1.0 / 60);
  EXPECT_EQ(text.text, "61");

  engine.time().timeScale = 0;
  for (int i = 0; i < 60; ++i) {
    engine.step(1.0 / 60);
    ASSERT_EQ(text.text, game::showFPS::format(rate.deltaTime)) << "frame " << i;
  }
  EXPECT_GT(std::stod(text.text), 10000.0);
  EXPECT_EQ(game::FPSDisplay::format(overlay.smoothedDeltaTime()), "16.7 ms (60 fps)");
}

TEST(FrameRateDisplays, TheLabelReadsTheRoundedUpRate) {
  EXPECT_EQ(game::showFPS::format(1.0f / 60), "60");
  EXPECT_EQ(game::showFPS::format(0.03f), "34");
  EXPECT_EQ(game::showFPS::format(0.0f), "Infinity");
}

}  // namespace
