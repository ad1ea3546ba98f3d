// The end of an intro animation, reported by an animation event, becomes
// "StopCutSceneNow" for the level script above.
#include <gtest/gtest.h>

#include "mission/ObjectController.h"
#include "platform/core/Engine.h"
#include "platform/kits/Animator.h"

namespace {

// Checks that an animation event on a child object becomes one named call on a script of its
// parent. The stub notes the frame number of each call it gets, so one comparison covers both the
// timing and the count.
class ScriptStub : public eng::Behaviour<ScriptStub> {
 public:
  std::vector<std::uint64_t> stops;
  void StopCutSceneNow() { stops.push_back(engine().time().frameCount); }
  static const eng::MethodTable& methodTable() {
    static const eng::MethodTable t{eng::method("StopCutSceneNow", &ScriptStub::StopCutSceneNow)};
    return t;
  }
};

}  // namespace

TEST(ObjectControllerTest, IntroAnimationEndReachesTheLevelScriptOnce) {
  eng::Engine engine;
  eng::GameObject& level = engine.create("Level1");
  auto& script = level.add<ScriptStub>();
  eng::GameObject& actor = engine.create("IntroActor", &level);
  actor.add<game::ObjectController>();
  eng::AnimationClip intro;
  intro.name = "Intro";
  intro.length = 3.0;
  intro.events.push_back({3.0, "AnimationCompleted", {}});
  actor.addWith<eng::Animator>([&](eng::Animator& a) { a.states = {intro}; });
  // At 60 steps a second the event at 3.0 s falls in frame 180. Running on past 6 s would show a
  // second entry if it fired again.
  for (int f = 0; f < 400; ++f) engine.step(1.0 / 60.0);
  EXPECT_EQ(script.stops, std::vector<std::uint64_t>{180});
}
