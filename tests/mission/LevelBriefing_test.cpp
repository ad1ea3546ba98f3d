// The briefing of the level scripts on the fixed 60 Hz clock: when each line
// is shown and hidden, when the controls appear, and what Skip does to a run
// under way. Typewriter runs take (characters + 1) tenths of a second and a
// frame, so a two-letter line typed from frame f ends in frame f + 19.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelScriptRig.h"
#include "mission/Level_1_Controller.h"
#include "mission/Level_2_Controller.h"
#include "mission/Level_3_Controller.h"
#include "mission/Level_4_Controller.h"
#include "mission/Level_5_Controller.h"
#include "mission/Level_6_Controller.h"
#include "mission/Level_7_Controller.h"
#include "mission/Level_8_Controller.h"
#include "mission/Level_9_Controller.h"

namespace {

using leveltest::after;
using leveltest::LevelRig;
using leveltest::Frames;

constexpr std::uint64_t kTwoLetterLine = 19;  // frames of typing "ab"

template <class S, int HoldSeconds>
struct Case {
  using Script = S;
  static constexpr double hold = HoldSeconds;
};

// Skip in frame 5, inside the 0.2 s wait of the first typing run (which has
// already started): that run shows nothing, then or later, and plays no voice.
template <class Script>
void expectSkipInTheFirstWaitShowsNothing(LevelRig& rig) {
  auto& script = rig.build<Script>({"ab", "cd"});
  rig.runTo(5);
  ASSERT_FALSE(rig.panelShown());
  script.Skip();
  EXPECT_TRUE(rig.controlsShown());
  rig.runTo(20);  // past the frame line 1 would have come in
  EXPECT_FALSE(rig.panelShown());
  const std::vector<std::string> sounding = rig.sounding();
  EXPECT_EQ(std::count(sounding.begin(), sounding.end(), "Voice_1"), 0);
  EXPECT_EQ(rig.until([&] { return rig.panelShown(); }, 900), 0u);
  EXPECT_TRUE(rig.controlsShown());
  EXPECT_EQ(script.instructionNumber(), 0);
  EXPECT_TRUE(rig.logged("Instruction Increment").empty());
}

// Levels with two typing runs, the second started when the first has ended.
template <class C>
class TwoRunBriefing : public ::testing::Test {
 protected:
  LevelRig rig;
};
using TwoRunLevels = ::testing::Types<Case<game::Level_1_Controller, 3>, Case<game::Level_2_Controller, 3>,
                                      Case<game::Level_3_Controller, 3>, Case<game::Level_4_Controller, 3>,
                                      Case<game::Level_8_Controller, 4>>;
TYPED_TEST_SUITE(TwoRunBriefing, TwoRunLevels);

TYPED_TEST(TwoRunBriefing, TwoLinesFollowEachOtherAndOnlyTheLastShowsTheControls) {
  LevelRig& rig = this->rig;
  rig.build<typename TypeParam::Script>({"ab", "cd"});
  const std::uint64_t line1 = 13;  // 0.2 s after the start in frame 1
  rig.runTo(line1 - 1);
  EXPECT_FALSE(rig.panelShown());
  rig.step();
  EXPECT_TRUE(rig.panelShown());
  EXPECT_EQ(rig.typing->InputText, "ab");
  EXPECT_EQ(rig.sounding(), std::vector<std::string>{"Voice_1"});

  const std::uint64_t hide1 = after(line1 + kTwoLetterLine, TypeParam::hold);
  rig.runTo(hide1 - 1);
  EXPECT_TRUE(rig.panelShown());
  EXPECT_EQ(rig.label->text, "ab _");
  rig.step();
  EXPECT_FALSE(rig.panelShown());
  EXPECT_FALSE(rig.controlsShown());  // line 1 is not the last

  const std::uint64_t line2 = hide1 + 1 + 12;  // the second run starts a frame later and waits 0.2 s
  EXPECT_EQ(rig.until([&] { return rig.panelShown(); }), line2);
  EXPECT_EQ(rig.typing->InputText, "cd");
  const std::uint64_t hide2 = after(line2 + kTwoLetterLine, TypeParam::hold);
  EXPECT_EQ(rig.until([&] { return rig.controlsShown(); }), hide2);
  EXPECT_FALSE(rig.panelShown());
  EXPECT_EQ(rig.logged("Instruction Increment"), (Frames{line1, line2}));
  EXPECT_EQ(rig.logged("Running Typing IF"), (Frames{hide1, hide2}));
}

TYPED_TEST(TwoRunBriefing, OneLineShowsTheControlsAfterItsHoldAndTheSecondRunShowsNothing) {
  LevelRig& rig = this->rig;
  auto& script = rig.build<typename TypeParam::Script>({"ab"});
  const std::uint64_t hide1 = after(13 + kTwoLetterLine, TypeParam::hold);
  EXPECT_EQ(rig.until([&] { return rig.controlsShown(); }), hide1);
  rig.runTo(hide1 + 60);
  EXPECT_EQ(script.instructionNumber(), 2);
  EXPECT_FALSE(rig.panelShown());
  EXPECT_EQ(rig.logged("Instruction Increment"), (Frames{13, hide1 + 13}));
  EXPECT_EQ(rig.logged("Running Typing IF"), Frames{hide1});
}

TYPED_TEST(TwoRunBriefing, AnEmptyListTypesNothingAndLeavesTheControlsToSkip) {
  LevelRig& rig = this->rig;
  auto& script = rig.build<typename TypeParam::Script>({});
  rig.runTo(600);
  EXPECT_EQ(script.instructionNumber(), 2);
  EXPECT_FALSE(rig.controlsShown());
  EXPECT_TRUE(rig.logged("Running Typing IF").empty());
  script.Skip();
  EXPECT_TRUE(rig.controlsShown());
}

TYPED_TEST(TwoRunBriefing, SkipWhileLineOneTypesHidesItAndTheSecondLineNeverComes) {
  LevelRig& rig = this->rig;
  auto& script = rig.build<typename TypeParam::Script>({"ab", "cd"});
  rig.runTo(20);  // "a _" is up, "b" comes in frame 25
  EXPECT_EQ(rig.label->text, "a _");
  EXPECT_EQ(rig.sounding(), std::vector<std::string>{"Voice_1"});
  script.Skip();
  EXPECT_FALSE(rig.panelShown());
  EXPECT_TRUE(rig.sounding().empty());
  EXPECT_TRUE(rig.controlsShown());

  rig.runTo(25);
  EXPECT_EQ(rig.label->text, "ab _");  // typed on, unseen
  const std::uint64_t hide1 = after(13 + kTwoLetterLine, TypeParam::hold);
  rig.runTo(hide1 + 600);
  EXPECT_EQ(rig.logged("Running Typing IF"), Frames{hide1});
  EXPECT_EQ(rig.logged("Instruction Increment"), Frames{13});
  EXPECT_EQ(script.instructionNumber(), 1);
  EXPECT_FALSE(rig.panelShown());
  EXPECT_EQ(rig.typing->InputText, "ab");
}

TYPED_TEST(TwoRunBriefing, SkipDuringTheWaitBeforeLineOneShowsNoLine) {
  expectSkipInTheFirstWaitShowsNothing<typename TypeParam::Script>(this->rig);
}

TYPED_TEST(TwoRunBriefing, SkipWhileTheOnlyLineTypesShowsTheControlsAgainAfterItsHold) {
  LevelRig& rig = this->rig;
  auto& script = rig.build<typename TypeParam::Script>({"ab"});
  rig.runTo(20);
  script.Skip();
  EXPECT_TRUE(rig.controlsShown());
  rig.level->DisableControls();
  const std::uint64_t hide1 = after(13 + kTwoLetterLine, TypeParam::hold);
  EXPECT_EQ(rig.until([&] { return rig.controlsShown(); }), hide1);
}

// Levels with one typing run: 5 to 7 start it after the frame of their
// start, 9 at once.
template <class C>
class OneRunBriefing : public ::testing::Test {
 protected:
  LevelRig rig;
};
template <class S, int FirstLineFrame>
struct OneRunCase {
  using Script = S;
  static constexpr std::uint64_t line1 = FirstLineFrame;
  static constexpr double hold = std::is_same_v<S, game::Level_9_Controller> ? 4.0 : 3.0;
};
using OneRunLevels = ::testing::Types<OneRunCase<game::Level_5_Controller, 14>, OneRunCase<game::Level_6_Controller, 14>,
                                      OneRunCase<game::Level_7_Controller, 14>, OneRunCase<game::Level_9_Controller, 13>>;
TYPED_TEST_SUITE(OneRunBriefing, OneRunLevels);

TYPED_TEST(OneRunBriefing, ATwoLineListShowsLineOneOnlyAndTheControlsWaitForSkip) {
  LevelRig& rig = this->rig;
  auto& script = rig.build<typename TypeParam::Script>({"ab", "cd"});
  EXPECT_EQ(rig.until([&] { return rig.panelShown(); }), TypeParam::line1);
  EXPECT_EQ(rig.typing->InputText, "ab");
  const std::uint64_t hide1 = after(TypeParam::line1 + kTwoLetterLine, TypeParam::hold);
  EXPECT_EQ(rig.until([&] { return !rig.panelShown(); }), hide1);
  rig.runTo(hide1 + 900);
  EXPECT_FALSE(rig.panelShown());
  EXPECT_FALSE(rig.controlsShown());
  EXPECT_EQ(script.instructionNumber(), 1);
  EXPECT_EQ(rig.logged("Running Typing IF"), Frames{hide1});
  script.Skip();
  EXPECT_TRUE(rig.controlsShown());
}

TYPED_TEST(OneRunBriefing, SkipDuringTheWaitBeforeLineOneShowsNoLine) {
  expectSkipInTheFirstWaitShowsNothing<typename TypeParam::Script>(this->rig);
}

TYPED_TEST(OneRunBriefing, AOneLineListShowsTheControlsAfterItsHold) {
  LevelRig& rig = this->rig;
  rig.build<typename TypeParam::Script>({"ab"});
  EXPECT_EQ(rig.until([&] { return rig.controlsShown(); }),
            after(TypeParam::line1 + kTwoLetterLine, TypeParam::hold));
}

TEST(LevelBriefingTest, EachLinePlaysItsOwnVoiceOnTheLevelsPlayerBesideTheMusic) {
  LevelRig rig;
  auto& script = rig.build<game::Level_7_Controller>({"ab", "cd"});
  rig.runTo(5);
  script.StopCutSceneNow();  // the level starts 0.01 s later and plays its music
  rig.runTo(14);
  EXPECT_EQ(rig.sounding(), (std::vector<std::string>{"LevelMusic", "Voice_1"}));
}

TEST(LevelBriefingTest, SkipAfterTheLevelHasStartedStopsTheMusicWithTheVoice) {
  LevelRig rig;
  auto& script = rig.build<game::Level_7_Controller>({"a long first line"});
  rig.runTo(5);
  script.StopCutSceneNow();
  rig.runTo(20);
  ASSERT_TRUE(rig.level->started());
  EXPECT_EQ(rig.sounding(), (std::vector<std::string>{"LevelMusic", "Voice_1"}));
  script.Skip();
  EXPECT_TRUE(rig.sounding().empty());
  rig.runTo(600);
  EXPECT_TRUE(rig.sounding().empty());  // nothing plays the music again
}

}  // namespace
