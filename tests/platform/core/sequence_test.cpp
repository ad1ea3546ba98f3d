// Timed sequences and delayed calls stepped with the fixed clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "support/FixedStep.h"

using namespace eng;

namespace {

using testsupport::kDt;

// Checks when sequences and delayed calls run by stepping an engine a fixed sixtieth of a second
// at a time and comparing the frame numbers a component wrote down. Its steps append to one shared
// list, so the list shows both the frame and the order. Marks offset by 1000 or 100000 tell apart
// steps that land in the same frame. Each test starts the work, runs a number of frames and then
// reads the list.
struct Waiter : Behaviour<Waiter> {
  std::vector<std::uint64_t> marks;  // frame numbers at which steps ran
  Sequence waitThenMark(double s) {
    co_await wait(s);
    marks.push_back(engine().time().frameCount);
  }
  Sequence inner() {
    co_await wait(0.1);
    marks.push_back(engine().time().frameCount);
  }
  Sequence outer() {
    marks.push_back(engine().time().frameCount);
    co_await inner();
    co_await inner();
    marks.push_back(1000 + engine().time().frameCount);
  }
  void ping() { marks.push_back(engine().time().frameCount); }
  void pong() { marks.push_back(100000 + engine().time().frameCount); }
  // Lets invoke and startSequence find these methods by string; waitThenMark takes an argument and
  // is started from a Sequence object instead.
  static const MethodTable& methodTable() {
    static const MethodTable t{method("ping", &Waiter::ping), method("pong", &Waiter::pong),
                               method("outer", &Waiter::outer)};
    return t;
  }
};

struct SequenceTest : ::testing::Test {
  Engine engine;
  // Declared after engine because its initializer creates the object there; no frame has run yet,
  // so the count is 0.
  Waiter& w = engine.create("w").add<Waiter>();
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(kDt);
  }
};

}  // namespace

TEST_F(SequenceTest, WaitOfATenthResumesSixFramesLaterAt60Fps) {
  run(1);
  w.startSequence(w.waitThenMark(0.1));  // started after frame 1
  run(10);
  ASSERT_EQ(w.marks.size(), 1u);
  EXPECT_EQ(w.marks[0], 7u);  // frame 7: time 7/60 >= 1/60 + 0.1
}

TEST_F(SequenceTest, ZeroWaitStillWaitsForTheNextFrame) {
  run(1);
  w.startSequence(w.waitThenMark(0.0));
  EXPECT_TRUE(w.marks.empty());
  run(1);
  EXPECT_EQ(w.marks, std::vector<std::uint64_t>{2});
}

// Frames go on counting while scaled time stands still: 10 + 600 + 20 gives frame 630, but only
// 30/60 s has passed for the waits.
TEST_F(SequenceTest, TimeScaleZeroHoldsSequencesAndDelayedCalls) {
  w.startSequence(w.waitThenMark(0.5));
  w.invoke("ping", 0.5);
  run(10);
  engine.time().timeScale = 0.0;
  run(600);
  EXPECT_TRUE(w.marks.empty());
  engine.time().timeScale = 1.0;
  run(19);  // 10 + 19 frames at full speed = 29/60 s < 0.5
  EXPECT_TRUE(w.marks.empty());
  run(1);
  EXPECT_EQ(w.marks, (std::vector<std::uint64_t>{630, 630}));
}

// The second inner wait starts in the frame the first ends, so the marks fall at 6 and 12, and
// outer goes on in frame 12 too, giving 1012.
TEST_F(SequenceTest, NestedSequencesRunAsStepsOfTheOuterOne) {
  w.startSequence("outer");
  EXPECT_EQ(w.marks, std::vector<std::uint64_t>{0}) << "runs at once up to its first wait";
  run(20);
  EXPECT_EQ(w.marks, (std::vector<std::uint64_t>{0, 6, 12, 1012}));
}

TEST_F(SequenceTest, DeactivatingTheObjectStopsItsSequencesDisablingTheComponentDoesNot) {
  w.startSequence(w.waitThenMark(0.1));
  w.setEnabled(false);
  run(6);
  EXPECT_EQ(w.marks.size(), 1u) << "a disabled component's sequence goes on";
  w.setEnabled(true);
  w.startSequence(w.waitThenMark(0.1));
  w.object().setActive(false);
  w.object().setActive(true);
  run(20);
  EXPECT_EQ(w.marks.size(), 1u) << "deactivation stopped it for good";
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, DestroyingTheOwnerStopsItsSequencesAndDelayedCalls) {
  w.startSequence("outer");
  w.invoke("ping", 0.05);
  engine.destroy(&w.object());
  run(30);
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
  EXPECT_FALSE(engine.scheduler().isInvoking(nullptr));
}

// Due times of 0.05 and 0.1 s are frames 3 and 6. In frame 6 pong comes before ping because it was
// requested first.
TEST_F(SequenceTest, DelayedCallsRunByDueTimeThenByOrderOfMaking) {
  w.invoke("pong", 0.1);
  w.invoke("ping", 0.05);
  w.invoke("ping", 0.1);
  run(10);
  EXPECT_EQ(w.marks, (std::vector<std::uint64_t>{3, 100006, 6}));
}

TEST_F(SequenceTest, CancelInvokeByNameAndDelayedCallsSurviveDeactivation) {
  w.invoke("ping", 0.1);
  w.invoke("pong", 0.1);
  w.cancelInvoke("pong");
  EXPECT_TRUE(w.isInvoking("ping"));
  EXPECT_FALSE(w.isInvoking("pong"));
  // Unlike a sequence, a delayed call outlives deactivation, so ping still arrives in frame 6.
  w.object().setActive(false);
  run(6);
  EXPECT_EQ(w.marks, std::vector<std::uint64_t>{6});
}

TEST_F(SequenceTest, ASequenceCanDeactivateItsOwnObjectSafely) {
  struct SelfStopper : Behaviour<SelfStopper> {
    int after = 0;
    Sequence run() {
      co_await nextFrame();
      object().setActive(false);
      ++after;  // the frame stays alive until it suspends or ends
      co_await nextFrame();
      ++after;
    }
  };
  auto& s = engine.create("s").add<SelfStopper>();
  // Runs at once to the first nextFrame; frame 1 deactivates the object and raises after to 1, and
  // the second nextFrame is not resumed.
  s.startSequence(s.run());
  run(5);
  EXPECT_EQ(s.after, 1);
}

TEST_F(SequenceTest, BackgroundLoadWaitsForPermissionToActivate) {
  int builds = 0;
  engine.registerScene("Next", [&](Engine& e, Scene&) {
    ++builds;
    e.create("fresh");
  });
  auto load = engine.loadSceneAsync("Next");
  // Holds the load at 0.9 with the scene's builder not run; once permission is given, a single
  // step builds and activates it.
  load->allowSceneActivation = false;
  run(30);
  EXPECT_EQ(builds, 0);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  load->allowSceneActivation = true;
  run(1);
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(engine.activeSceneName(), "Next");
}
