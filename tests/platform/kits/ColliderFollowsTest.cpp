// The engine's collider rule, one case per kind of mover: at every physics
// step a collider is where its object is, whatever moved the object, so a ray
// finds it where it is drawn and no longer where it started.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "platform/kits/Animator.h"
#include "platform/kits/AutoMover.h"
#include "platform/kits/NavAgent.h"
#include "platform/kits/Tween.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "KitsTestSupport.h"

using namespace eng;

namespace {

// Moves its object by writing its transform from code, a little each frame.
class Pusher : public Behaviour<Pusher> {
 public:
  void update() override { transform().localPosition += glm::vec3(0, 0, 0.1f); }
};

// At frame `at`, puts its object under `newParent` without keeping its world pose.
class Adopter : public Behaviour<Adopter> {
 public:
  Ref<GameObject> newParent;
  std::uint64_t at = 20;
  void update() override {
    if (engine().time().frameCount == at) object().setParent(newParent.get(), false);
  }
};

GameObject& target(Engine& e, GameObject* parent = nullptr) {
  GameObject& o = e.create("Target", parent);
  o.addWith<BoxCollider>([](BoxCollider& b) { b.size = {1, 1, 1}; });
  return o;
}

struct MoverCase {
  const char* name;
  // Builds the moving object with its collider (spawned at the origin, or at
  // the start of its path) and returns it.
  std::function<GameObject&(Engine&)> build;
  friend void PrintTo(const MoverCase& c, std::ostream* os) { *os << c.name; }
};

class ColliderFollows : public kits_test::Clocked, public ::testing::TestWithParam<MoverCase> {};

TEST_P(ColliderFollows, ItsObjectAtEveryPhysicsStep) {
  PhysicsWorld& world = PhysicsWorld::of(engine);
  GameObject& moving = GetParam().build(engine);
  const BoxCollider& collider = *moving.get<BoxCollider>();
  const glm::vec3 spawn = moving.transform().position();

  // Checked right after the world's own physics step, every frame.
  int checked = 0;
  float worst = 0.0f;
  engine.addHook(FrameStep::Physics, [&] {
    worst = std::max(worst, glm::length(collider.worldShape().center - moving.transform().position()));
    ++checked;
  });
  run(60);
  EXPECT_EQ(checked, 60);
  EXPECT_LT(worst, 1e-4f);
  const glm::vec3 seen = moving.transform().position();
  ASSERT_GT(glm::length(seen - spawn), 3.0f) << "the mover moved its object";

  // A ray from above at where the object is drawn finds it; at its spawn, nothing.
  engine.step(kits_test::kDt);
  RaycastHit hit;
  const glm::vec3 now = moving.transform().position();
  ASSERT_TRUE(world.raycast(Ray{now + glm::vec3(0, 10, 0), {0, -1, 0}}, hit));
  EXPECT_EQ(hit.object(), &moving);
  EXPECT_FALSE(world.raycast(Ray{spawn + glm::vec3(0, 10, 0), {0, -1, 0}}, hit));
}

AnimationClip slide(const std::string& path) {
  AnimationClip c;
  c.name = "Slide";
  c.length = 1.0;
  c.tracks.push_back({path, AnimatedProperty::Position, {{0.0, {0, 0, 0}}, {1.0, {0, 0, 8}}}});
  return c;
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfMover, ColliderFollows,
    ::testing::Values(
        MoverCase{"auto_mover_flying_a_curve",
                  [](Engine& e) -> GameObject& {
                    GameObject& o = target(e);
                    AutoMover& m = o.add<AutoMover>();
                    m.velocity = {0, 0, 13};
                    m.angularVelocity = {0, 25, 0};
                    return o;
                  }},
        MoverCase{"tween",
                  [](Engine& e) -> GameObject& {
                    GameObject& o = target(e);
                    o.addWith<Tween>([](Tween& t) {
                      t.to = {0, 0, 6};
                      t.duration = 1.0;
                      t.playOnEnable = true;
                    });
                    return o;
                  }},
        MoverCase{"animation_of_the_object",
                  [](Engine& e) -> GameObject& {
                    GameObject& o = target(e);
                    o.addWith<Animator>([](Animator& a) { a.states = {slide("")}; });
                    return o;
                  }},
        MoverCase{"animation_of_a_child",
                  [](Engine& e) -> GameObject& {
                    GameObject& rig = e.create("Rig");
                    GameObject& o = target(e, &rig);
                    o.setName("Part");
                    rig.addWith<Animator>([](Animator& a) { a.states = {slide("Part")}; });
                    return o;
                  }},
        MoverCase{"walker",
                  [](Engine& e) -> GameObject& {
                    GameObject& o = target(e);
                    o.addWith<NavAgent>([](NavAgent& a) { a.speed = 6.0f; }).setDestination({0, 0, 30});
                    return o;
                  }},
        MoverCase{"moved_parent",
                  [](Engine& e) -> GameObject& {
                    GameObject& carrier = e.create("Truck");
                    carrier.add<AutoMover>().velocity = {8, 0, 0};
                    GameObject& o = target(e, &carrier);
                    o.transform().localPosition = {0, 1, 0};
                    return o;
                  }},
        MoverCase{"turned_parent",
                  [](Engine& e) -> GameObject& {
                    GameObject& turret = e.create("Turret");
                    turret.add<AutoMover>().angularVelocity = {0, 90, 0};
                    GameObject& o = target(e, &turret);
                    o.transform().localPosition = {0, 0, 5};
                    return o;
                  }},
        MoverCase{"code_writing_the_transform",
                  [](Engine& e) -> GameObject& {
                    GameObject& o = target(e);
                    o.add<Pusher>();
                    return o;
                  }},
        MoverCase{"new_parent",
                  [](Engine& e) -> GameObject& {
                    GameObject& far = e.create("Far");
                    far.transform().localPosition = {0, 0, 40};
                    GameObject& o = target(e);
                    o.addWith<Adopter>([&](Adopter& a) { a.newParent = Ref<GameObject>(far); });
                    return o;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
