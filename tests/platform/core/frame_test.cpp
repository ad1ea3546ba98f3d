// The frame's order and the two kinds of set-up step, recorded call by call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace eng;

namespace {

// Records engine callbacks as "tag.what" strings in one shared list, so a test can compare a whole
// run of calls, order and number together. make() builds a recorder inside a batch, because its
// first callback already writes through the list pointer. A test then steps the engine, often
// clearing the list first to drop the set-up calls, and compares what was added. A sequence and a
// method called by name put resumed and delayed work into the same list.
struct Recorder : Behaviour<Recorder> {
  std::vector<std::string>* out = nullptr;
  std::string tag;
  void rec(const std::string& what) { out->push_back(tag + "." + what); }
  void awake() override { rec("awake"); }
  void start() override { rec("start"); }
  void onEnable() override { rec("enable"); }
  void onDisable() override { rec("disable"); }
  void onDestroy() override { rec("destroy"); }
  void update() override { rec("update"); }
  void onGui() override { rec("gui"); }
  // One sequence marks two places in a frame: where waiting sequences resume after update, and the
  // very end, after the gui.
  Sequence seq() {
    co_await nextFrame();
    rec("seq");
    co_await endOfFrame();
    rec("endOfFrame");
  }
  void later() { rec("invoke"); }
  static const MethodTable& methodTable() {
    // invoke() is given this string, so it has to stay the same as the one in the test.
    static const MethodTable t{method("later", &Recorder::later)};
    return t;
  }
};

struct FrameTest : ::testing::Test {
  std::vector<std::string> calls;  // outlives the engine, whose closing still records
  Engine engine;
  // The batch closes on return, so awake and enable have already run when the caller gets the
  // reference. Inside an outer batch they wait until that one closes.
  Recorder& make(const std::string& tag, GameObject* parent = nullptr) {
    Engine::Batch batch(engine);  // wire the fields before awake runs
    auto& r = engine.create(tag, parent).add<Recorder>();
    r.out = &calls;
    r.tag = tag;
    return r;
  }
};

}  // namespace

TEST_F(FrameTest, FrameStepsRunInTheDocumentedOrder) {
  Recorder* r;
  {
    Engine::Batch batch(engine);
    r = &make("a");
  }
  for (auto step : {FrameStep::Input, FrameStep::Adverts, FrameStep::Physics, FrameStep::Draw}) {
    // The hook's name is the number of its step, so the expected list depends on the values of
    // FrameStep: Draw shows up as hook3.
    engine.addHook(step, [this, step] { calls.push_back("hook" + std::to_string(int(step))); });
  }
  // A first frame gets start out of the way, so the list compared below holds only what an
  // ordinary frame does.
  engine.step(1.0 / 60);
  calls.clear();
  r->startSequence(r->seq());
  // A delay of zero doesn't call at once: the method runs within the next step, after update and
  // the resumed sequence.
  r->invoke("later", 0.0);
  engine.step(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"hook0", "hook1", "hook2", "a.update", "a.seq", "a.invoke", "hook3",
                                             "a.gui", "a.endOfFrame"}));
}

TEST_F(FrameTest, AwakeAndEnableRunAtCreationStartBeforeFirstUpdate) {
  {
    Engine::Batch batch(engine);
    make("a");
    EXPECT_TRUE(calls.empty()) << "a batch holds set-up until the builder has wired the fields";
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"a.awake", "a.enable"}));
  calls.clear();
  engine.step(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.start", "a.update", "a.gui"}));
}

TEST_F(FrameTest, OnceOnlyStepsDoNotRepeatButEveryTimeStepsDo) {
  Recorder& r = make("a");
  engine.step(0.1);
  // Switching the object and switching the component give the same pair of calls, so disable and
  // enable appear twice, while awake and start stay at one each.
  r.object().setActive(false);
  r.object().setActive(true);
  r.setEnabled(false);
  r.setEnabled(true);
  engine.step(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update", "a.gui", "a.disable",
                                             "a.enable", "a.disable", "a.enable", "a.update", "a.gui"}));
}

TEST_F(FrameTest, InactiveObjectsWaitWithAwakeUntilFirstActivation) {
  GameObject* o;
  {
    Engine::Batch batch(engine);
    Recorder& r = make("a");
    o = &r.object();
    // This must come before the batch closes; otherwise awake and enable would run while the
    // object is still active.
    o->setActive(false);
  }
  engine.step(0.1);
  EXPECT_TRUE(calls.empty());
  o->setActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.awake", "a.enable"}));
  engine.step(0.1);
  EXPECT_EQ(calls.back(), "a.gui");
  EXPECT_EQ(calls[2], "a.start");
}

TEST_F(FrameTest, ChildOfInactiveParentIsInactiveInHierarchy) {
  GameObject& parent = engine.create("p");
  Recorder& child = make("c", &parent);
  parent.setActive(false);
  EXPECT_FALSE(child.object().activeInHierarchy());
  // The child's own flag stays on; only the parent holds it back. It still gets its disable call.
  EXPECT_TRUE(child.object().activeSelf());
  EXPECT_EQ(calls, (std::vector<std::string>{"c.awake", "c.enable", "c.disable"}));
}

TEST_F(FrameTest, ComponentsAddedDuringUpdateJoinFromTheNextFrame) {
  struct Spawner : Behaviour<Spawner> {
    std::vector<std::string>* out = nullptr;
    bool done = false;
    void update() override {
      if (done) return;
      done = true;
      // This batch closes at the end of update, in the middle of a frame, so awake and enable run
      // there and then, while start and update wait for the next step.
      Engine::Batch batch(engine());
      auto& r = engine().create("late").add<Recorder>();
      r.out = out;
      r.tag = "late";
    }
  };
  auto& s = engine.create("s").add<Spawner>();
  s.out = &calls;
  engine.step(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"late.awake", "late.enable"}));
  calls.clear();
  engine.step(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"late.start", "late.update", "late.gui"}));
}

TEST_F(FrameTest, DestroyIsDeferredToTheEndOfTheFrame) {
  Recorder& a = make("a");
  Ref<GameObject> ref(a.object());
  engine.step(0.1);
  calls.clear();
  // Asked for between two steps, so the object is still there, but the next step gives it no
  // update, only disable and destroy.
  engine.destroy(&a.object());
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  engine.step(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.disable", "a.destroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(FrameTest, UpdateOrderIsSceneOrderDepthFirstThenComponentOrder) {
  GameObject& root1 = engine.create("r1");
  make("r1c", &root1);
  make("r2");
  // Added last of the three, yet it updates first: its object stands first in the scene, and a
  // parent comes before its children. The callback sets the fields in time for awake, as the batch
  // does in make().
  root1.addWith<Recorder>([&](Recorder& r) {
    r.out = &calls;
    r.tag = "r1b";
  });
  engine.step(0.1);
  calls.clear();
  engine.step(0.1);
  std::vector<std::string> updates;
  for (auto& c : calls)
    if (c.ends_with(".update")) updates.push_back(c);
  EXPECT_EQ(updates, (std::vector<std::string>{"r1b.update", "r1c.update", "r2.update"}));
}
