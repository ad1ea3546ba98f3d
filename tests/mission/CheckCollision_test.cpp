// The cut-scene trigger reacts to the object named "Agent", whatever its tag.
#include <gtest/gtest.h>

#include "mission/CheckCollision.h"
#include "platform/core/Engine.h"

namespace {

// Stands in for the level script and counts the calls. The method table publishes StartCutScene2
// under its name, so the trigger can reach it without knowing this type.
class CutScene2Stub : public eng::Behaviour<CutScene2Stub> {
 public:
  int cutScenes = 0;
  void StartCutScene2() { ++cutScenes; }
  static const eng::MethodTable& methodTable() {
    static const eng::MethodTable t{eng::method("StartCutScene2", &CutScene2Stub::StartCutScene2)};
    return t;
  }
};

}  // namespace

TEST(CheckCollisionTest, TheAgentByNameStartsTheSecondCutScene) {
  eng::Engine engine;
  eng::LogCapture log(engine.log());
  eng::GameObject& level = engine.create("Level2");
  auto& script = level.add<CutScene2Stub>();
  // The trigger sits on a child of the level, so its call has to travel up to the script on the
  // parent.
  auto& trigger = engine.create("Door", &level).add<game::CheckCollision>();
  eng::GameObject& agent = engine.create("Agent");
  eng::GameObject& tagged = engine.create("Companion");
  tagged.setTag("Agent");

  trigger.onTriggerEnter(tagged);
  EXPECT_EQ(script.cutScenes, 0);
  EXPECT_TRUE(log.lines().empty());
  trigger.onTriggerEnter(agent);
  // A second entry starts the cut-scene again, because the trigger keeps no memory of the first.
  trigger.onTriggerEnter(agent);
  EXPECT_EQ(script.cutScenes, 2);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"CollisionChecked", "CollisionChecked"}));
}

// With no script above the door the entry is still logged, and nothing else is: an error line
// would break the comparison.
TEST(CheckCollisionTest, NoReceiverIsNoError) {
  eng::Engine engine;
  eng::LogCapture log(engine.log());
  auto& trigger = engine.create("Door").add<game::CheckCollision>();
  trigger.onTriggerEnter(engine.create("Agent"));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"CollisionChecked"});
}
