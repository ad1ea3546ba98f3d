// The stand-up trigger clears "Sit" on the animator of the object named "Player".
#include <gtest/gtest.h>

#include "mission/ActiveteAnimator.h"
#include "platform/core/Engine.h"
#include "platform/kits/Animator.h"

TEST(ActiveteAnimatorTest, OnlyTheNamePlayerStandsTheCharacterUp) {
  eng::Engine engine;
  auto& trigger = engine.create("Bench").add<game::ActiveteAnimator>();
  const struct {
    const char* name;
    const char* tag;
    bool standsUp;
  } cases[] = {{"Player", "Untagged", true}, {"Companion", "Player", false}, {"player", "Player", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::GameObject& who = engine.create(c.name);
    who.setTag(c.tag);
    auto& animator = who.add<eng::Animator>();
    animator.setBool("Sit", true);
    trigger.onTriggerEnter(who);
    EXPECT_EQ(animator.getBool("Sit"), !c.standsUp);
  }
  trigger.onTriggerEnter(engine.create("Player"));  // no animator: nothing happens
}
