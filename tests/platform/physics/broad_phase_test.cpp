// The broad phase answers exactly what testing every collider answers: on
// seeded random scenes of boxes, spheres and capsules (turned, scaled,
// parented, some of them triggers or bodies, some stacked on the same spot),
// moved about frame by frame, two worlds built alike (one with the broad
// phase, one without) give the same ray hits to the bit, the same overlap
// lists in the same order, the same character moves and the same contact
// events in the same order.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using eng::GameObject;

// Writes every contact event its object receives into a shared log.
class Listener : public eng::Behaviour<Listener> {
 public:
  std::vector<std::string>* log = nullptr;
  void onTriggerEnter(GameObject& other) override { note("trigger", other); }
  void onCollisionEnter(const eng::Collision& c) override { note("collision", *c.other); }

 private:
  void note(const char* kind, const GameObject& other) {
    std::ostringstream s;
    s << engine().time().frameCount << ' ' << kind << ' ' << object().name() << '>' << other.name();
    log->push_back(s.str());
  }
};

float uniform(std::mt19937& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

glm::vec3 point(std::mt19937& rng, float half) {
  return {uniform(rng, -half, half), uniform(rng, -4, 12), uniform(rng, -half, half)};
}

glm::quat turn(std::mt19937& rng) {
  return glm::normalize(glm::quat(uniform(rng, -1, 1), uniform(rng, -1, 1), uniform(rng, -1, 1), uniform(rng, -1, 1)));
}

// One world of a random scene; the same seed builds the same scene.
struct World {
  eng::Engine engine;
  eng::PhysicsWorld& physics = eng::PhysicsWorld::of(engine);
  std::vector<GameObject*> movers;
  std::vector<eng::CharacterController*> walkers;
  std::vector<std::string> events;

  World(unsigned seed, int colliders, bool broadPhase) {
    physics.setBroadPhase(broadPhase);
    std::mt19937 rng(seed);
    const float half = std::sqrt(static_cast<float>(colliders)) * 1.2f;
    std::vector<GameObject*> made;
    for (int i = 0; i < colliders; ++i) {
      const int kind = static_cast<int>(rng() % 8);
      GameObject* parent = (!made.empty() && rng() % 5 == 0) ? made[rng() % made.size()] : nullptr;
      GameObject& o = engine.create("C" + std::to_string(i), parent);
      o.setLayer(static_cast<int>(rng() % 4) * 3);  // 0, 3, 6 and 9 (the enemy layer)
      if (!made.empty() && rng() % 10 == 0) {
        // Exactly where an earlier one is, so that rays meet both at the same distance.
        const GameObject& twin = *made[rng() % made.size()];
        o.transform().localPosition = twin.transform().position();
        o.transform().localRotation = twin.transform().rotation();
      } else {
        o.transform().localPosition = parent ? point(rng, 3) : point(rng, half);
        o.transform().localRotation = turn(rng);
      }
      o.transform().localScale = glm::vec3(uniform(rng, 0.5f, 2.0f), uniform(rng, 0.5f, 2.0f), uniform(rng, 0.5f, 2.0f));
      if (rng() % 6 == 0) o.add<eng::Rigidbody>();
      eng::Collider* c = nullptr;
      if (kind < 4) {
        auto& b = o.add<eng::BoxCollider>();
        b.size = {uniform(rng, 0.2f, 4), uniform(rng, 0.2f, 4), uniform(rng, 0.2f, 4)};
        c = &b;
      } else if (kind < 6) {
        auto& s = o.add<eng::SphereCollider>();
        s.radius = uniform(rng, 0.1f, 2);
        c = &s;
      } else {
        auto& s = o.add<eng::CapsuleCollider>();
        s.radius = uniform(rng, 0.1f, 1);
        s.height = uniform(rng, 0.5f, 4);
        c = &s;
      }
      c->isTrigger = rng() % 7 == 0;
      c->center = rng() % 3 == 0 ? glm::vec3(uniform(rng, -1, 1), uniform(rng, -1, 1), 0) : glm::vec3(0.0f);
      o.addWith<Listener>([&](Listener& l) { l.log = &events; });
      if (rng() % 4 == 0) movers.push_back(&o);
      made.push_back(&o);
    }
    // A few walkers that slide through it all.
    for (int i = 0; i < 3; ++i) {
      GameObject& w = engine.create("Walker" + std::to_string(i));
      w.transform().localPosition = point(rng, half);
      walkers.push_back(&w.add<eng::CharacterController>());
      w.addWith<Listener>([&](Listener& l) { l.log = &events; });
    }
    engine.step(1.0 / 60);
  }

  // One frame of motion drawn from `rng`: movers jump, turn or grow, walkers walk.
  void frame(std::mt19937& rng) {
    for (GameObject* o : movers) {
      switch (rng() % 3) {
        case 0: o->transform().localPosition += glm::vec3(uniform(rng, -1, 1), uniform(rng, -1, 1), uniform(rng, -1, 1)); break;
        case 1: o->transform().localRotation = turn(rng); break;
        default: o->transform().localScale = glm::vec3(uniform(rng, 0.5f, 2.0f)); break;
      }
    }
    for (eng::CharacterController* w : walkers)
      w->move({uniform(rng, -0.5f, 0.5f), uniform(rng, -0.3f, 0.1f), uniform(rng, -0.5f, 0.5f)});
    engine.step(1.0 / 60);
  }
};

std::string rayAnswer(const eng::PhysicsWorld& w, const eng::Ray& ray, float max, eng::LayerMask mask,
                      eng::QueryTriggers q) {
  eng::RaycastHit hit;
  if (!w.raycast(ray, hit, max, mask, q)) return "none";
  std::ostringstream s;
  s.precision(9);
  s << hit.object()->name() << " at " << hit.distance << " normal " << hit.normal.x << ',' << hit.normal.y << ','
    << hit.normal.z;
  return s.str();
}

std::string overlapAnswer(const eng::PhysicsWorld& w, glm::vec3 at, float radius, eng::LayerMask mask,
                          eng::QueryTriggers q) {
  std::string names;
  for (const auto& c : w.overlapSphere(at, radius, mask, q)) names += c->object().name() + ' ';
  return names;
}

class BroadPhase : public ::testing::TestWithParam<unsigned> {};

TEST_P(BroadPhase, AnswersExactlyWhatTestingEveryColliderAnswers) {
  const unsigned seed = GetParam();
  constexpr int kColliders = 300;
  World tree(seed, kColliders, true);
  World scan(seed, kColliders, false);
  ASSERT_TRUE(tree.physics.usesTree());
  ASSERT_FALSE(scan.physics.usesTree());
  std::mt19937 motionA(seed * 7 + 1), motionB(seed * 7 + 1), queries(seed * 13 + 5);
  const float half = std::sqrt(static_cast<float>(kColliders)) * 1.2f;
  const eng::LayerMask masks[] = {eng::kDefaultRaycastLayers, eng::kAllLayers, eng::layerBit(9), eng::layerBit(0) | eng::layerBit(6)};
  int hits = 0, overlaps = 0;
  for (int f = 0; f < 20; ++f) {
    tree.frame(motionA);
    scan.frame(motionB);
    for (int q = 0; q < 40; ++q) {
      glm::vec3 dir = point(queries, 1) - point(queries, 1);
      if (q % 8 == 0) dir = {0, -1, 0};  // straight down, parallel to two axes
      const eng::Ray ray{point(queries, half), glm::normalize(dir)};
      const float max = q % 3 == 0 ? eng::kInfiniteDistance : uniform(queries, 1, 40);
      const eng::LayerMask mask = masks[queries() % 4];
      const auto triggers = queries() % 2 ? eng::QueryTriggers::Ignore : eng::QueryTriggers::Collide;
      const std::string a = rayAnswer(tree.physics, ray, max, mask, triggers);
      ASSERT_EQ(a, rayAnswer(scan.physics, ray, max, mask, triggers)) << "frame " << f << " ray " << q;
      hits += a != "none";

      const glm::vec3 at = point(queries, half);
      const float radius = uniform(queries, 0.5f, 6);
      const std::string o = overlapAnswer(tree.physics, at, radius, mask, triggers);
      ASSERT_EQ(o, overlapAnswer(scan.physics, at, radius, mask, triggers)) << "frame " << f << " sphere " << q;
      overlaps += !o.empty();
    }
    for (std::size_t i = 0; i < tree.walkers.size(); ++i)
      ASSERT_EQ(tree.walkers[i]->transform().position(), scan.walkers[i]->transform().position()) << "frame " << f;
  }
  EXPECT_EQ(tree.events, scan.events);
  // The scenes are busy enough for the comparison to mean something.
  EXPECT_GT(hits, 200);
  EXPECT_GT(overlaps, 400);
  EXPECT_GT(tree.events.size(), 100u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BroadPhase, ::testing::Range(1u, 9u));

// The tree is built once there are enough colliders and dropped when most
// are gone; switched off, every query looks at every collider. Whichever way,
// the answers stay the same.
TEST(BroadPhaseSwitch, TheTreeComesAndGoesWithoutChangingAnAnswer) {
  World w(42, 300, true);
  auto answers = [&] {
    std::string all;
    for (int x = -20; x <= 20; x += 2)
      for (int z = -20; z <= 20; z += 2)
        all += rayAnswer(w.physics, {{x, 50, z}, {0, -1, 0}}, eng::kInfiniteDistance, eng::kAllLayers,
                         eng::QueryTriggers::Collide) + ';';
    return all;
  };
  ASSERT_TRUE(w.physics.usesTree());
  const std::string withTree = answers();
  EXPECT_NE(withTree.find(" at "), std::string::npos);
  w.physics.setBroadPhase(false);
  EXPECT_FALSE(w.physics.usesTree());
  EXPECT_EQ(answers(), withTree);
  w.physics.setBroadPhase(true);
  EXPECT_TRUE(w.physics.usesTree());
  EXPECT_EQ(answers(), withTree);

  // Most colliders switched off: below half the threshold the tree goes; back on, it returns.
  std::vector<eng::Collider*> off;
  for (eng::Collider* c : std::vector<eng::Collider*>(w.physics.colliders()))
    if (off.size() < 250) {
      c->setEnabled(false);
      off.push_back(c);
    }
  EXPECT_FALSE(w.physics.usesTree());
  const std::string few = answers();
  w.physics.setBroadPhase(false);
  EXPECT_EQ(answers(), few);
  w.physics.setBroadPhase(true);
  for (eng::Collider* c : off) c->setEnabled(true);
  EXPECT_TRUE(w.physics.usesTree());
  // Enabled again, they come later in the order (which decides ties), so the
  // answers are checked against looking at every collider once more.
  const std::string again = answers();
  w.physics.setBroadPhase(false);
  EXPECT_EQ(answers(), again);
}

}  // namespace
