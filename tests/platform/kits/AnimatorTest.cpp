// The animation controller stepped with the fixed clock: a barrier that
// swings open when its animator is enabled, end-of-clip events reaching the
// object's components, and states switched by boolean and trigger parameters.
#include <gtest/gtest.h>

#include "platform/kits/Animator.h"
#include "KitsTestSupport.h"

using namespace eng;
using kits_test::dist;

namespace {

// Plays small hand-made clips on an animator at 60 steps a second and checks poses, events and
// state changes at exact frames. Tests describe clips and transitions as plain data, hand them to
// the animator while adding it, and then step the clock. Tracks move the rig or a child found by
// path, and events reach a recorder on the rig, which logs each call with its frame number. Clip
// times turn into frames by multiplying by 60, so an event at 2.0 s is expected in frame 120.
AnimationClip clip(std::string name, double length, bool loop = false) {
  AnimationClip c;
  c.name = std::move(name);
  c.length = length;
  c.loop = loop;
  return c;
}

// Builds a transition with one boolean condition that may leave its state at any time. The first
// false marks the parameter as not a trigger; the last one means it does not wait for the clip to
// end.
AnimatorTransition when(std::string from, std::string to, std::string param, bool value) {
  return AnimatorTransition{std::move(from), std::move(to), {AnimatorCondition{std::move(param), value, false}}, false};
}

struct AnimatorTest : kits_test::Clocked, ::testing::Test {
  GameObject& rig = engine.create("Rig");
  kits_test::Recorder& rec = rig.add<kits_test::Recorder>();
};

}  // namespace

TEST_F(AnimatorTest, EnablingTheBarrierAnimatorSwingsItsPoleOverTheClip) {
  GameObject& pole = engine.create("Pole", &rig);
  AnimationClip open = clip("Open", 1.5);
  // The path names a child of the animator's object, and the keys turn it about z from 0 to 90
  // degrees over 1.5 s.
  open.tracks.push_back({"Pole", AnimatedProperty::Rotation, {{0.0, {0, 0, 0}}, {1.5, {0, 0, 90}}}});
  Animator& anim = rig.addWith<Animator>([&](Animator& a) {
    a.states = {open};
    a.setEnabled(false);
  });
  run(30);
  EXPECT_LT(dist(pole.transform().up(), {0, 1, 0}), 1e-4f);
  anim.setEnabled(true);
  run(45);  // half the clip
  EXPECT_NEAR(pole.transform().localEulerAngles().z, 45.0f, 1e-2f);
  run(45);
  EXPECT_NEAR(pole.transform().localEulerAngles().z, 90.0f, 1e-2f);
  EXPECT_TRUE(anim.clipFinished());
  run(60);
  EXPECT_NEAR(pole.transform().localEulerAngles().z, 90.0f, 1e-2f);  // held at the end
}

TEST_F(AnimatorTest, DisablingFreezesThePoseAndEnablingStartsAgain) {
  AnimationClip lift = clip("Lift", 1.0);
  // An empty path addresses the animator's own object. Half of the 1 s clip gives y = 3.
  lift.tracks.push_back({"", AnimatedProperty::Position, {{0.0, {0, 0, 0}}, {1.0, {0, 6, 0}}}});
  Animator& anim = rig.addWith<Animator>([&](Animator& a) { a.states = {lift}; });
  run(30);
  EXPECT_NEAR(rig.transform().localPosition->y, 3.0f, 1e-4f);
  anim.setEnabled(false);
  run(30);
  EXPECT_NEAR(rig.transform().localPosition->y, 3.0f, 1e-4f);
  anim.setEnabled(true);
  // Enabling writes the first pose at once; no step runs between the two lines.
  EXPECT_EQ(rig.transform().localPosition->y, 0.0f);
  EXPECT_DOUBLE_EQ(anim.stateTime(), 0.0);
}

TEST_F(AnimatorTest, EventAtTheEndOfAClipCallsTheObjectsComponentsOnce) {
  AnimationClip intro = clip("Intro", 2.0);
  intro.events.push_back({2.0, "Done", {}});
  // Added after the later event on purpose of order: events run by their time, not by their place
  // in the list.
  intro.events.push_back({0.0, "Mark", std::string("begin")});
  rig.addWith<Animator>([&](Animator& a) { a.states = {intro}; });
  run(119);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"begin@1"});
  run(1);
  run(120);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"begin@1", "Done@120"}));
}

// A pass lasts 30 frames and the event sits 15 frames in, so it fires in frames 15 and 45.
TEST_F(AnimatorTest, LoopingClipFiresItsEventsOnEveryPass) {
  AnimationClip idle = clip("Idle", 0.5, true);
  idle.events.push_back({0.25, "Done", {}});
  rig.addWith<Animator>([&](Animator& a) { a.states = {idle}; });
  run(60);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Done@15", "Done@45"}));
}

TEST_F(AnimatorTest, ClearingSitStandsTheCharacterUp) {
  AnimationClip sit = clip("Sitting", 1.0, true);
  AnimationClip stand = clip("StandUp", 1.0);
  stand.events.push_back({1.0, "Done", {}});
  Animator& anim = rig.addWith<Animator>([&](Animator& a) {
    a.states = {sit, stand, clip("Idle", 1.0, true)};
    a.transitions = {when("Sitting", "StandUp", "Sit", false),
                     AnimatorTransition{"StandUp", "Idle", {}, true}};
    // Sit must be true from the start, since the transition out of Sitting asks for false.
    a.setBool("Sit", true);
  });
  run(120);
  EXPECT_EQ(anim.currentState(), "Sitting");
  anim.setBool("Sit", false);
  run(1);
  EXPECT_EQ(anim.currentState(), "StandUp");
  // StandUp begins in frame 121 and lasts 60 frames. It is still current in frame 180; in frame
  // 181 its end event fires and the state changes to Idle.
  run(59);
  EXPECT_EQ(anim.currentState(), "StandUp");
  run(1);
  EXPECT_EQ(anim.currentState(), "Idle");  // left after its end
  EXPECT_EQ(rec.calls, std::vector<std::string>{"Done@181"});
}

TEST_F(AnimatorTest, TriggerIsUsedUpByTheTransitionItStarts) {
  AnimatorCondition fire{"Fire", true, true};
  Animator& anim = rig.addWith<Animator>([&](Animator& a) {
    a.states = {clip("Idle", 1.0, true), clip("Shoot", 0.1)};
    a.transitions = {AnimatorTransition{"Idle", "Shoot", {fire}, false},
                     AnimatorTransition{"Shoot", "Idle", {}, true}};
  });
  anim.setTrigger("Fire");
  run(1);
  EXPECT_EQ(anim.currentState(), "Shoot");
  // Shoot lasts 0.1 s, or 6 frames, so 10 frames are enough to come back to Idle.
  run(10);
  EXPECT_EQ(anim.currentState(), "Idle");
  run(30);
  EXPECT_EQ(anim.currentState(), "Idle");  // not shot again: the trigger is gone
}

// With no states the current name is empty, playing an unknown state returns false, and an unknown
// boolean reads as false.
TEST_F(AnimatorTest, EmptyAnimatorAndUnknownStatesAreHarmless) {
  Animator& anim = rig.add<Animator>();
  run(5);
  EXPECT_EQ(anim.currentState(), "");
  EXPECT_FALSE(anim.play("Nope"));
  EXPECT_FALSE(anim.getBool("Nope"));
}
