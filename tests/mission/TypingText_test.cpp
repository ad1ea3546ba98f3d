// The typewriter stepped frame by frame at 60 Hz: when each character shows,
// when the click sounds, when the run ends, and what it does to the time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/TypingText.h"
#include "platform/core/Engine.h"
#include "support/FixedStep.h"

namespace {

using testsupport::kDt;

// Runs the typewriter as a step of its own sequence, as the level scripts do.
class BriefingCaller : public eng::Behaviour<BriefingCaller> {
 public:
  eng::Ref<game::TypingText> typing;
  std::uint64_t endedAt = 0;
  eng::Sequence Brief() {
    co_await typing->Type();
    endedAt = engine().time().frameCount;
  }
};

struct TypingTextTest : ::testing::Test {
  eng::AudioSystem audio;  // outlives the engine's sound players
  eng::Engine engine;
  eng::ui::Text* label = nullptr;
  game::TypingText* typing = nullptr;
  BriefingCaller* caller = nullptr;
  std::vector<std::string> shown;    // label text after each frame
  std::vector<std::size_t> clicks;   // frames with a click

  TypingTextTest() {
    engine.provide(audio);
    eng::Engine::Batch batch(engine);
    eng::GameObject& panel = engine.create("Briefing");
    label = &engine.create("Label", &panel).add<eng::ui::Text>();
    label->text = "previous line _";
    auto& source = panel.add<eng::AudioSource>();
    typing = &panel.addWith<game::TypingText>([&](game::TypingText& t) {
      t.OutputText = label;
      t._audioSource = &source;
      t.typingSound = std::make_shared<eng::AudioClip>(eng::AudioClip{"click", 0.05, {}});
    });
    caller = &engine.create("Script").addWith<BriefingCaller>([&](BriefingCaller& c) { c.typing = typing; });
  }

  // Starts a run before frame 1 and records every frame up to `frames`.
  void type(const std::string& line, int frames) {
    typing->InputText = line;
    caller->startSequence(caller->Brief());
    for (int f = 1; f <= frames; ++f) {
      engine.step(kDt);
      shown.push_back(label->text);
      if (!audio.takeStarted().empty()) clicks.push_back(static_cast<std::size_t>(f));
    }
  }
  const std::string& at(int frame) const { return shown[static_cast<std::size_t>(frame - 1)]; }
};

}  // namespace

TEST_F(TypingTextTest, ThreeLettersShowATenthApartWithOneClickAndEndAWaitAndAFrameLater) {
  type("abc", 40);
  EXPECT_EQ(at(5), "previous line _");  // not cleared when the run starts
  EXPECT_EQ(at(6), "a _");
  EXPECT_EQ(at(11), "a _");
  EXPECT_EQ(at(12), "ab _");
  EXPECT_EQ(at(17), "ab _");
  EXPECT_EQ(at(18), "abc _");
  EXPECT_EQ(clicks, std::vector<std::size_t>{18});
  EXPECT_EQ(caller->endedAt, 25u);  // 0.4 s (frame 24) and one frame
  EXPECT_EQ(at(40), "abc _");
}

TEST_F(TypingTextTest, EmptyLineEndsAfterOneWaitAndOneFrameAndLeavesTheLabel) {
  type("", 20);
  EXPECT_EQ(caller->endedAt, 7u);
  EXPECT_EQ(at(20), "previous line _");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(TypingTextTest, ClicksFollowEveryThirdCharacterOnly) {
  const struct {
    const char* line;
    std::vector<std::size_t> clickFrames;
    std::uint64_t end;
  } cases[] = {
      {"a", {}, 13},
      {"ab", {}, 19},
      {"abcdefg", {18, 36}, 49},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    shown.clear();
    clicks.clear();
    const std::uint64_t base = engine.time().frameCount;
    type(c.line, 60);
    EXPECT_EQ(clicks, c.clickFrames);
    EXPECT_EQ(caller->endedAt - base, c.end);
    EXPECT_EQ(shown.back(), std::string(c.line) + " _");
  }
}

TEST_F(TypingTextTest, SlowMotionIsReplacedByFullSpeed) {
  engine.time().timeScale = 0.25;
  typing->InputText = "abc";
  caller->startSequence(caller->Brief());
  EXPECT_EQ(engine.time().timeScale, 1.0);  // at the start of the run
  for (int f = 1; f <= 6; ++f) engine.step(kDt);
  EXPECT_EQ(label->text, "a _");
  engine.time().timeScale = 0.5;  // slowed between two characters
  for (int f = 7; f <= 17; ++f) engine.step(kDt);
  EXPECT_EQ(label->text, "a _");
  engine.step(kDt);  // frame 18: the tenth of a second took twelve frames
  EXPECT_EQ(label->text, "ab _");
  EXPECT_EQ(engine.time().timeScale, 1.0);  // set back before the next wait
  for (int f = 19; f <= 24; ++f) engine.step(kDt);
  EXPECT_EQ(label->text, "abc _");
}

TEST_F(TypingTextTest, PausedGameHoldsTheRun) {
  typing->InputText = "ab";
  caller->startSequence(caller->Brief());
  for (int f = 1; f <= 6; ++f) engine.step(kDt);
  engine.time().timeScale = 0.0;
  for (int f = 0; f < 120; ++f) engine.step(kDt);
  EXPECT_EQ(label->text, "a _");
  engine.time().timeScale = 1.0;
  for (int f = 0; f < 6; ++f) engine.step(kDt);
  EXPECT_EQ(label->text, "ab _");
}

TEST_F(TypingTextTest, OneUtf16UnitPerStep) {
  // "é" is one unit; the clef outside the basic plane is two, typed in two
  // steps, the first showing as a replacement mark.
  type("\xC3\xA9\xF0\x9D\x84\x9E", 40);
  EXPECT_EQ(at(6), "\xC3\xA9 _");
  EXPECT_EQ(at(12), "\xC3\xA9\xEF\xBF\xBD _");
  EXPECT_EQ(at(18), "\xC3\xA9\xF0\x9D\x84\x9E _");
  EXPECT_EQ(clicks, std::vector<std::size_t>{18});  // the third unit
  EXPECT_EQ(caller->endedAt, 25u);
}

TEST_F(TypingTextTest, MalformedTextIsTypedAsReplacementMarks) {
  type("a\xFF", 20);
  EXPECT_EQ(at(12), "a\xEF\xBF\xBD _");
  EXPECT_EQ(caller->endedAt, 19u);
}

TEST_F(TypingTextTest, HidingTheTypewriterDoesNotStopTheCallersRun) {
  typing->InputText = "abc";
  caller->startSequence(caller->Brief());
  for (int f = 1; f <= 6; ++f) engine.step(kDt);
  typing->object().setActive(false);
  for (int f = 7; f <= 25; ++f) engine.step(kDt);
  EXPECT_EQ(label->text, "abc _");
  EXPECT_EQ(caller->endedAt, 25u);
}

TEST_F(TypingTextTest, DestroyingTheTypewriterMidRunEndsTheStepQuietly) {
  typing->InputText = "abcdef";
  caller->startSequence(caller->Brief());
  for (int f = 1; f <= 7; ++f) engine.step(kDt);
  engine.destroy(&typing->object());
  for (int f = 8; f <= 60; ++f) engine.step(kDt);
  EXPECT_EQ(caller->endedAt, 12u);  // the caller goes on at the next due step
}
