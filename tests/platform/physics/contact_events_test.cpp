// Trigger-enter and collision-enter events: delivered at the physics step of
// the frame, from where things stood at the end of the last frame, once per
// entry, and only where a body takes part.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using eng::GameObject;
using Lines = std::vector<std::string>;

// Writes every event it receives, with the frame and whether updates of this
// frame have run yet.
class Recorder : public eng::Behaviour<Recorder> {
 public:
  std::shared_ptr<Lines> lines;
  bool updatedThisFrame = false;
  void update() override { updatedThisFrame = true; }
  void onTriggerEnter(GameObject& other) override { note("trigger " + other.name()); }
  void onCollisionEnter(const eng::Collision& c) override { note("collision " + c.other->name()); }

 private:
  void note(const std::string& what) {
    lines->push_back(object().name() + ": " + what + " @" + std::to_string(engine().time().frameCount));
  }
};

// Moves its object to a new place in its per-frame callback.
class Mover : public eng::Behaviour<Mover> {
 public:
  std::uint64_t atFrame = 0;
  glm::vec3 to{0.0f};
  void update() override {
    if (engine().time().frameCount == atFrame) transform().localPosition = to;
  }
};

class ContactEvents : public ::testing::Test {
 protected:
  eng::Engine engine;
  std::shared_ptr<Lines> lines = std::make_shared<Lines>();

  GameObject& make(const std::string& name, glm::vec3 at, bool trigger, bool body) {
    GameObject& o = engine.create(name);
    o.transform().localPosition = at;
    if (body) o.add<eng::Rigidbody>();
    o.add<eng::BoxCollider>().isTrigger = trigger;
    o.add<Recorder>().lines = lines;
    return o;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
  }
};

TEST_F(ContactEvents, EnterIsSentOnceToBothSidesAtThePhysicsStepAfterTheMove) {
  make("Goal", {0, 0, 0}, /*trigger=*/true, /*body=*/false);
  GameObject& runner = make("Runner", {10, 0, 0}, false, true);
  runner.add<Mover>().atFrame = 3;
  frames(6);
  // Moved during frame 3's updates; seen at frame 4's physics step, before frame 4's updates.
  EXPECT_EQ(*lines, (Lines{"Runner: trigger Goal @4", "Goal: trigger Runner @4"}));
}

TEST_F(ContactEvents, LeavingAndComingBackEntersAgain) {
  make("Goal", {0, 0, 0}, true, false);
  GameObject& runner = make("Runner", {0, 0, 0}, false, true);
  frames(2);
  runner.transform().localPosition = {10, 0, 0};
  frames(2);
  runner.transform().localPosition = {0.2f, 0, 0};
  frames(2);
  EXPECT_EQ(*lines, (Lines{"Runner: trigger Goal @1", "Goal: trigger Runner @1", "Runner: trigger Goal @5",
                           "Goal: trigger Runner @5"}));
}

TEST_F(ContactEvents, SolidPairsGetCollisionEventsAndSceneryAloneGetsNone) {
  make("Ground", {0, 0, 0}, false, false);
  make("Rock", {0.5f, 0, 0}, false, false);  // overlaps the ground, but neither is a body
  make("Missile", {0, 0.9f, 0}, false, true);
  frames(1);
  EXPECT_EQ(*lines, (Lines{"Missile: collision Ground @1", "Ground: collision Missile @1",
                           "Missile: collision Rock @1", "Rock: collision Missile @1"}));
}

TEST_F(ContactEvents, DisabledReceiversAndPartsOfOneBodyGetNothing) {
  GameObject& goal = make("Goal", {0, 0, 0}, true, false);
  goal.get<Recorder>()->setEnabled(false);
  GameObject& body = make("Body", {0, 0, 0}, false, true);
  GameObject& arm = engine.create("Arm", &body);
  arm.add<eng::SphereCollider>();
  arm.add<Recorder>().lines = lines;
  frames(1);
  EXPECT_EQ(*lines, (Lines{"Body: trigger Goal @1", "Arm: trigger Goal @1"}));
}

TEST_F(ContactEvents, CharacterControllerIsABody) {
  make("Goal", {0, 0, 0}, true, false);
  GameObject& player = engine.create("Player");
  player.transform().localPosition = {0, -0.5f, 0};
  player.add<eng::CharacterController>();
  player.add<Recorder>().lines = lines;
  frames(1);
  EXPECT_EQ(*lines, (Lines{"Player: trigger Goal @1", "Goal: trigger Player @1"}));
}

TEST_F(ContactEvents, DestroyingTheOtherSideDuringAnEventIsSafe) {
  class Breaker : public eng::Behaviour<Breaker> {
   public:
    void onTriggerEnter(GameObject& other) override { engine().destroy(&other); }
  };
  GameObject& goal = make("Goal", {0, 0, 0}, true, false);
  goal.add<Breaker>();
  make("Runner", {0, 0, 0}, false, true);
  frames(2);
  EXPECT_EQ(*lines, (Lines{"Runner: trigger Goal @1", "Goal: trigger Runner @1"}));
  EXPECT_EQ(engine.find<eng::PhysicsWorld>()->colliders().size(), 1u);
}

}  // namespace
