// Timed removal at 60 Hz: its own object or the named parent, after the delay.
#include <gtest/gtest.h>

#include "mission/DestroyObject.h"
#include "platform/core/Engine.h"
#include "support/FixedStep.h"

namespace {

using testsupport::kDt;

// Debris is a child of the crate, and "Other" stands apart from both. This lets the tests tell the
// named parent from the parent in the hierarchy.
struct DestroyObjectTest : ::testing::Test {
  eng::Engine engine;
  // These references turn false once their object is destroyed, which is how the tests see a
  // removal.
  eng::Ref<eng::GameObject> crate = &engine.create("Crate");
  eng::Ref<eng::GameObject> debris = &engine.create("Debris", crate.get());
  eng::Ref<eng::GameObject> other = &engine.create("Other");

  // The fields are filled in the setup callback, so they are in place before the component first
  // runs.
  game::DestroyObject& put(bool self, bool parentToo, eng::GameObject* parent) {
    return debris->addWith<game::DestroyObject>([&](game::DestroyObject& d) {
      d.destroySelf = self;
      d.destroyParent = parentToo;
      d.parent = parent;
    });
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(kDt);
  }
};

}  // namespace

TEST_F(DestroyObjectTest, DestroysItsOwnObjectOneSecondAfterItStarts) {
  put(true, false, nullptr);
  run(60);  // started in frame 1: due in frame 61
  EXPECT_TRUE(debris);
  run(1);
  EXPECT_FALSE(debris);
  EXPECT_TRUE(crate);
}

TEST_F(DestroyObjectTest, DestroysTheNamedParentWithEverythingUnderIt) {
  put(true, true, other.get());
  engine.create("Child", other.get());
  run(61);
  EXPECT_FALSE(other);
  // The component's own object survives: a named parent is destroyed in its place, not along with
  // it.
  EXPECT_TRUE(debris);
}

TEST_F(DestroyObjectTest, EmptyOrAlreadyDestroyedParentFallsBackToItsOwnObject) {
  put(true, true, nullptr);
  run(61);
  EXPECT_FALSE(debris);

  debris = &engine.create("Debris2");
  put(true, true, other.get());
  // Destroyed after the component was set up, so the field points to an object that is gone when
  // the delay ends.
  engine.destroy(other.get());
  run(61);
  EXPECT_FALSE(debris);
}

TEST_F(DestroyObjectTest, WithoutDestroySelfOnlyDestroyNowSchedulesIt) {
  game::DestroyObject& d = put(false, false, nullptr);
  // Ten seconds pass without a removal, so the delay does not start by itself.
  run(600);
  EXPECT_TRUE(debris);
  d.DestroyNow(0.5f);
  // Half a second is 30 frames at 60 Hz: still there after 29, gone after one more.
  run(29);
  EXPECT_TRUE(debris);
  run(1);
  EXPECT_FALSE(debris);
}

TEST_F(DestroyObjectTest, DestroyNowByNameAndTwiceIsHarmless) {
  game::DestroyObject& d = put(false, true, other.get());
  // Called by name with its argument, then directly, so two removals are pending: one due after 15
  // frames, the other after 30.
  d.call("DestroyNow", 0.25f);
  d.DestroyNow(0.5f);
  run(15);
  EXPECT_FALSE(other);  // the first destroys the parent
  EXPECT_TRUE(debris);
  run(30);  // the second finds no parent left and takes its own object
  EXPECT_FALSE(debris);
}
