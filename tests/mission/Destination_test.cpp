// The goal marker ends the mission for the object tagged "Player", whatever its name.
#include <gtest/gtest.h>

#include "mission/Destination.h"
#include "platform/core/Engine.h"

namespace {

// Counts the calls that reach EndMission by name through the method table.
class LevelStub : public eng::Behaviour<LevelStub> {
 public:
  int ended = 0;
  void EndMission() { ++ended; }
  static const eng::MethodTable& methodTable() {
    static const eng::MethodTable t{eng::method("EndMission", &LevelStub::EndMission)};
    return t;
  }
};

}  // namespace

TEST(DestinationTest, OnlyThePlayerTagEndsTheMissionOnEveryEntry) {
  eng::Engine engine;
  eng::GameObject& level = engine.create("Level");
  auto& stub = level.add<LevelStub>();
  // The goal lies two levels below the script, so the call must climb past "Markers", which has no
  // receiver.
  eng::GameObject& goal = engine.create("Goal", &engine.create("Markers", &level));
  auto& destination = goal.add<game::Destination>();
  const struct {
    const char* name;
    const char* tag;
    int ends;
  } cases[] = {{"Rig", "Player", 1}, {"Player", "Untagged", 0}, {"Player", "player", 0}, {"Enemy", "Enemy", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.tag);
    eng::GameObject& who = engine.create(c.name);
    who.setTag(c.tag);
    // One stub serves all the cases, so its count starts afresh for each.
    stub.ended = 0;
    destination.onTriggerEnter(who);
    // The same object enters twice and each entry counts: 2 for the tag "Player", and 0 for the
    // others, "player" in lower case among them.
    destination.onTriggerEnter(who);
    EXPECT_EQ(stub.ended, 2 * c.ends);
  }
}
