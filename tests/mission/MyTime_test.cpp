// The mission timer at 60 Hz: the first refresh one second in, the figures
// of the display, and the freeze one tick after the clock shows zero.
#include <gtest/gtest.h>

#include <string>

#include "mission/MyTime.h"
#include "platform/core/Engine.h"
#include "support/FixedStep.h"

namespace {

using testsupport::kDt;

// Runs the mission timer on a bare engine and checks its label, its log line and the time scale on
// exact frames. A test calls carry to set the allowance, then runTo to reach a frame. The timer
// starts in frame 1 and ticks every 60 frames, so tick n falls on frame 1 + 60n. Zero is shown
// first, and the freeze comes one tick later.
struct MyTimeTest : ::testing::Test {
  eng::Engine engine;
  eng::LogCapture log{engine.log()};
  eng::ui::Text* label = nullptr;

  // Without a label the pointer stays null and the timer must manage with no display.
  void carry(float allowance, bool withLabel = true) {
    eng::Engine::Batch batch(engine);
    eng::GameObject& hud = engine.create("Hud");
    if (withLabel) label = &engine.create("Clock", &hud).add<eng::ui::Text>();
    hud.addWith<game::MyTime>([&](game::MyTime& t) {
      t.levelTime = allowance;
      t.timeDisplayText = label;
    });
  }
  // Runs up to and including absolute frame `frame`.
  void runTo(std::uint64_t frame) {
    while (engine.time().frameCount < frame) engine.step(kDt);
  }
};

}  // namespace

TEST_F(MyTimeTest, SixtySecondsCountDownToZeroThenFreezeOneTickLater) {
  carry(60.0f);
  runTo(60);  // the component first ran in frame 1; nothing written yet
  EXPECT_EQ(label->text, "");
  runTo(61);
  // The fourth figure is the seconds left after the first tick. The last is the whole allowance
  // times 1000 and does not count down.
  EXPECT_EQ(label->text, "01:12:00:59:60000");
  runTo(121);
  EXPECT_EQ(label->text, "01:12:00:58:60000");
  // Tick 60 falls on frame 3601 and shows zero; tick 61, on frame 3661, freezes the game.
  runTo(3601);
  EXPECT_EQ(label->text, "01:12:00:00:60000");
  runTo(3660);
  EXPECT_FALSE(log.contains("Time Is Zero"));
  EXPECT_EQ(engine.time().timeScale, 1.0);
  runTo(3661);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Time Is Zero"});
  EXPECT_EQ(engine.time().timeScale, 0.0);
  EXPECT_EQ(label->text, "01:12:00:00:60000");
}

TEST_F(MyTimeTest, RunningOutIsFinal) {
  carry(1.0f);
  runTo(121);
  ASSERT_EQ(engine.time().timeScale, 0.0);
  engine.time().timeScale = 1.0;  // resumed from elsewhere: play goes on without a clock
  // Some fourteen more ticks' worth of frames pass, yet there is no second log line or freeze.
  runTo(1000);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Time Is Zero"});
  EXPECT_EQ(engine.time().timeScale, 1.0);
  EXPECT_EQ(label->text, "01:12:00:00:1000");
}

TEST_F(MyTimeTest, ZeroAllowanceFreezesAtTheFirstTick) {
  carry(0.0f);
  runTo(60);
  EXPECT_TRUE(log.lines().empty());
  runTo(61);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Time Is Zero"});
  EXPECT_EQ(engine.time().timeScale, 0.0);
  EXPECT_EQ(label->text, "01:12:00:00:00");
}

TEST_F(MyTimeTest, DefaultAllowanceShowsFiveDigitMinutesAndNineDigitMilliseconds) {
  carry(game::MyTime{}.levelTime);
  runTo(61);
  // The default is 900000 s; one tick leaves 899999 = 14999 × 60 + 59.
  EXPECT_EQ(label->text, "01:12:14999:59:900000000");
}

TEST_F(MyTimeTest, MinutesRollOverAtZeroSeconds) {
  carry(125.0f);
  runTo(61);
  EXPECT_EQ(label->text, "01:12:02:04:125000");
  // Six ticks leave 119 s, which is 1:59.
  runTo(361);
  EXPECT_EQ(label->text, "01:12:01:59:125000");
}

TEST_F(MyTimeTest, PausedGameHoldsTheClock) {
  carry(60.0f);
  runTo(30);
  engine.time().timeScale = 0.0;
  runTo(600);
  EXPECT_EQ(label->text, "");
  engine.time().timeScale = 1.0;
  // Thirty frames ran before the pause and 31 after it, making the 61 that the first tick needs;
  // the 570 paused frames do not count.
  runTo(631);
  EXPECT_EQ(label->text, "01:12:00:59:60000");
}

TEST_F(MyTimeTest, WithoutALabelTheCountdownGoesOn) {
  carry(2.0f, false);
  runTo(180);
  EXPECT_TRUE(log.lines().empty());
  // An allowance of 2 reaches zero at frame 121 and runs out one tick later.
  runTo(181);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Time Is Zero"});
}
