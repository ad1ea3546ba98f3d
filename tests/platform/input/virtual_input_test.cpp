// Virtual buttons, axes, keys and look deltas across frames: what feeders do
// between two input steps and what the game sees in each frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/VirtualInput.h"

namespace {

using eng::VirtualInput;

// One frame of a button's life: what is fed before the input step, and what
// the frame then reports as held, went down and went up.
struct Frame {
  std::vector<bool> feed;  // setButton calls before the step, in order
  bool held, down, up;
};

struct ButtonCase {
  const char* name;
  std::vector<Frame> frames;
};

class ButtonFrames : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ButtonFrames, DownAndUpHoldForExactlyOneFrame) {
  VirtualInput input;
  int n = 0;
  for (const Frame& f : GetParam().frames) {
    ++n;
    for (bool down : f.feed) input.setButton("Fire", down);
    input.step();
    EXPECT_EQ(input.getButton("Fire"), f.held) << "frame " << n;
    EXPECT_EQ(input.getButtonDown("Fire"), f.down) << "frame " << n;
    EXPECT_EQ(input.getButtonUp("Fire"), f.up) << "frame " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonFrames,
    ::testing::Values(
        ButtonCase{"held_then_let_go",
                   {{{true}, true, true, false}, {{}, true, false, false}, {{false}, false, false, true},
                    {{}, false, false, false}}},
        ButtonCase{"press_and_release_between_frames_is_one_frame_of_press",
                   {{{true, false}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
        ButtonCase{"release_and_press_again_between_frames_is_a_new_press",
                   {{{true}, true, true, false}, {{false, true}, true, true, false}, {{}, true, false, false}}},
        ButtonCase{"two_taps_in_following_frames_are_two_presses",
                   {{{true, false}, true, true, false}, {{true, false}, true, true, false}, {{}, false, false, true}}},
        ButtonCase{"pressing_again_while_held_is_nothing_new",
                   {{{true}, true, true, false}, {{true}, true, false, false}}},
        ButtonCase{"never_fed", {{{}, false, false, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VirtualInputAxes, KeepTheirValueUntilChangedAndAreLimitedToOne) {
  VirtualInput input;
  input.setAxis("Vertical", 0.5f);
  EXPECT_EQ(input.getAxis("Vertical"), 0.0f);  // not before the input step
  input.step();
  EXPECT_EQ(input.getAxis("Vertical"), 0.5f);
  input.step();
  EXPECT_EQ(input.getAxis("Vertical"), 0.5f);
  input.setAxis("Vertical", -3.0f);
  input.step();
  EXPECT_EQ(input.getAxis("Vertical"), -1.0f);
  EXPECT_EQ(input.getAxis("Unknown"), 0.0f);
}

TEST(VirtualInputLook, DeltasAddUpAndLastOneFrame) {
  VirtualInput input;
  input.addLook({3, -1});
  input.addLook({2, 4});
  input.step();
  EXPECT_EQ(input.lookDelta(), glm::vec2(5, 3));
  input.step();
  EXPECT_EQ(input.lookDelta(), glm::vec2(0, 0));
}

TEST(VirtualInputKeys, DriveTheirBoundButtonsAndAxes) {
  VirtualInput input;
  input.setKey("space", true);
  input.setKey("d", true);
  input.step();
  EXPECT_TRUE(input.getKeyDown("space"));
  EXPECT_TRUE(input.getButtonDown("Fire"));
  EXPECT_EQ(input.getAxis("Horizontal"), 1.0f);
  input.setKey("a", true);  // both sides held cancel out
  input.step();
  EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
  input.setKey("d", false);
  input.setKey("space", false);
  input.step();
  EXPECT_EQ(input.getAxis("Horizontal"), -1.0f);
  EXPECT_TRUE(input.getButtonUp("Fire"));
  input.bindKey("x", "Boost");
  input.setKey("x", true);
  input.step();
  EXPECT_TRUE(input.getButton("Boost"));
}

// The engine runs the input step before any per-frame callback, so a press
// made between frames is seen as "went down" by every update of the next frame.
TEST(VirtualInputInTheFrame, PressesShowInTheUpdatesOfTheNextFrameOnly) {
  class Watcher : public eng::Behaviour<Watcher> {
   public:
    std::vector<std::uint64_t> downFrames;
    void update() override {
      if (eng::VirtualInput::of(engine()).getButtonDown("Next Weapon")) downFrames.push_back(engine().time().frameCount);
    }
  };
  eng::Engine engine;
  Watcher& w = engine.create("W").add<Watcher>();
  VirtualInput& input = VirtualInput::of(engine);
  EXPECT_EQ(&input, &VirtualInput::of(engine));
  engine.step(1.0 / 60);
  input.setButton("Next Weapon", true);
  input.setButton("Next Weapon", false);
  engine.step(1.0 / 60);
  engine.step(1.0 / 60);
  EXPECT_EQ(w.downFrames, (std::vector<std::uint64_t>{2}));
}

}  // namespace
