// Rays and overlap queries against boxes, spheres and capsules, with layer
// masks, triggers, rays that start inside a collider, and colliders brought
// along with their objects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using eng::GameObject;
using eng::Ray;
using eng::RaycastHit;

// The tests place named colliders in an engine's physics world and ask which one a ray or sphere
// meets. The builders set position, layer and size before the collider is enabled, so queries see
// the right shape without a step. Later changes to an object reach its collider at the next step
// or through syncTransform, and several tests depend on that delay. The world reference is taken
// from the engine, so the engine must stay declared first.
class Raycasts : public ::testing::Test {
 protected:
  eng::Engine engine;
  eng::PhysicsWorld& world = eng::PhysicsWorld::of(engine);

  GameObject& box(const std::string& name, glm::vec3 at, glm::vec3 size, int layer = 0) {
    GameObject& o = engine.create(name);
    o.transform().localPosition = at;
    o.setLayer(layer);
    // The size is set inside the callback because a collider that is already enabled keeps its old
    // shape until the next step.
    o.addWith<eng::BoxCollider>([&](eng::BoxCollider& b) { b.size = size; });
    return o;
  }
  GameObject& sphere(const std::string& name, glm::vec3 at, float radius) {
    GameObject& o = engine.create(name);
    o.transform().localPosition = at;
    o.addWith<eng::SphereCollider>([&](eng::SphereCollider& c) { c.radius = radius; });
    return o;
  }
  // Gives the name of the nearest hit, or "none", so a test can state its expectation in one word.
  // Triggers are passed over unless the caller asks for them.
  std::string firstHit(Ray ray, float max = eng::kInfiniteDistance, eng::LayerMask mask = eng::kDefaultRaycastLayers,
                       eng::QueryTriggers q = eng::QueryTriggers::Ignore) {
    RaycastHit hit;
    if (!world.raycast(ray, hit, max, mask, q)) return "none";
    return hit.object()->name();
  }
};

// Normalizing makes hit distances come out in world units. The direction must not be zero.
Ray along(glm::vec3 from, glm::vec3 dir) { return Ray{from, glm::normalize(dir)}; }

TEST_F(Raycasts, FindTheNearestColliderWithPointNormalAndDistance) {
  box("Far", {0, 0, 20}, {2, 2, 2});
  // Added after the farther box, so taking the first collider in the list would give the wrong
  // answer. Its front face is at z = 10 - 1 = 9, and the normal points back at the ray.
  box("Near", {0, 0, 10}, {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(world.raycast(along({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.object()->name(), "Near");
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 9.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

struct ShapeCase {
  const char* name;
  glm::vec3 origin;
  glm::vec3 direction;
  float expectedDistance;  // negative: no hit
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in Test a second time.
class RayAgainstShapes : public Raycasts, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RayAgainstShapes, HitAtTheExpectedDistance) {
  // A box rotated 45 degrees about Y and scaled by its object, a sphere and an upright capsule.
  GameObject& b = box("Box", {10, 0, 0}, {2, 2, 2});
  b.transform().localRotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  b.transform().localScale = {2, 1, 1};
  // Rotation and scale were changed after the box was enabled and no step runs here, so without
  // this call the rays would meet the unturned, unscaled box.
  b.get<eng::BoxCollider>()->syncTransform();
  sphere("Ball", {0, 0, 10}, 1.5f);
  GameObject& cap = engine.create("Capsule");
  cap.transform().localPosition = {-10, 0, 0};
  cap.addWith<eng::CapsuleCollider>([](eng::CapsuleCollider& c) {
    c.radius = 0.5f;
    // The height includes both caps: the top is at y = 4 / 2 = 2, so a ray down from y = 10
    // travels 8 and one passing at y = 2.2 misses.
    c.height = 4.0f;
  });

  const ShapeCase& c = GetParam();
  RaycastHit hit;
  const bool got = world.raycast(along(c.origin, c.direction), hit);
  if (c.expectedDistance < 0) {
    // The message is evaluated only when the expectation fails, so the hit object is not read
    // after a miss.
    EXPECT_FALSE(got) << "hit " << hit.object()->name();
  } else {
    ASSERT_TRUE(got);
    EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
  }
}

// Both box rays start 10 units from its centre, along a local axis: 10 - 2 = 8 on x and 10 - 1 = 9
// on z. A ray starting inside the sphere does not report it, not even on the way out. The case
// names become test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RayAgainstShapes,
    ::testing::Values(
        // Rotated, scaled box: its local x half-extent is 2, turned 45 degrees.
        ShapeCase{"rotated_box_along_its_local_x", {10 + 10 * 0.70710678f, 0, -10 * 0.70710678f}, {-1, 0, 1}, 8.0f},
        ShapeCase{"rotated_box_along_its_local_z", {10 - 10 * 0.70710678f, 0, -10 * 0.70710678f}, {1, 0, 1}, 9.0f},
        ShapeCase{"sphere_front", {0, 0, 0}, {0, 0, 1}, 8.5f},
        ShapeCase{"sphere_missed_sideways", {2, 0, 0}, {0, 0, 1}, -1},
        ShapeCase{"capsule_body", {-10, 0.5f, 5}, {0, 0, -1}, 4.5f},
        ShapeCase{"capsule_top_cap", {-10, 10, 0}, {0, -1, 0}, 8.0f},
        ShapeCase{"capsule_above_the_top", {-10, 2.2f, 5}, {0, 0, -1}, -1},
        ShapeCase{"starts_inside_the_sphere", {0, 0, 10}, {0, 0, 1}, -1},
        ShapeCase{"pointing_away", {0, 0, 0}, {0, 0, -1}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Raycasts, LayerMasksAndTriggersDecideWhatIsSeen) {
  box("Wall", {0, 0, 5}, {4, 4, 0.2f}, eng::layers::Enemy);
  GameObject& zone = box("Zone", {0, 0, 3}, {4, 4, 0.2f});
  zone.get<eng::BoxCollider>()->isTrigger = true;
  // The three stand in one line with the wall farthest, so each wider query below is answered by
  // something nearer.
  box("Hidden", {0, 0, 2}, {4, 4, 0.2f}, eng::layers::IgnoreRaycast);
  const Ray ray = along({0, 0, 0}, {0, 0, 1});

  EXPECT_EQ(firstHit(ray), "Wall");  // trigger and "ignore ray tests" are passed by default
  EXPECT_EQ(firstHit(ray, eng::kInfiniteDistance, eng::kDefaultRaycastLayers, eng::QueryTriggers::Collide), "Zone");
  EXPECT_EQ(firstHit(ray, eng::kInfiniteDistance, eng::kAllLayers), "Hidden");
  EXPECT_EQ(firstHit(ray, eng::kInfiniteDistance, eng::kDefaultRaycastLayers & ~eng::layerBit(eng::layers::Enemy)), "none");
  // The wall's front face is at 5 - 0.1 = 4.9.
  EXPECT_EQ(firstHit(ray, 4.0f), "none");  // the wall is beyond the range
  // The airdrop's mask: every layer but 1, 2 and 4.
  EXPECT_EQ(firstHit(ray, eng::kInfiniteDistance, static_cast<eng::LayerMask>(-23)), "Wall");
}

TEST_F(Raycasts, DisabledAndInactiveCollidersAreNotSeen) {
  GameObject& wall = box("Wall", {0, 0, 5}, {4, 4, 1});
  const Ray ray = along({0, 0, 0}, {0, 0, 1});
  wall.get<eng::BoxCollider>()->setEnabled(false);
  EXPECT_EQ(firstHit(ray), "none");
  wall.get<eng::BoxCollider>()->setEnabled(true);
  EXPECT_EQ(firstHit(ray), "Wall");
  wall.setActive(false);
  EXPECT_EQ(firstHit(ray), "none");
  // Active again before it is destroyed, so the last miss cannot come from the object being
  // inactive.
  wall.setActive(true);
  engine.destroy(&wall);
  engine.step(1.0 / 60);
  EXPECT_EQ(firstHit(ray), "none");
  EXPECT_TRUE(world.colliders().empty());
}

TEST_F(Raycasts, EveryColliderFollowsItsObjectAtTheStepAndSyncTransformBringsItAtOnce) {
  GameObject& wall = box("Wall", {0, 0, 5}, {4, 4, 1});
  GameObject& crate = box("Crate", {5, 0, 5}, {1, 1, 1});
  crate.add<eng::Rigidbody>();
  const Ray ahead = along({0, 0, 0}, {0, 0, 1});

  wall.transform().localPosition = {0, 0, 50};
  crate.transform().localPosition = {5, 0, 50};
  EXPECT_EQ(firstHit(ahead, 10), "Wall");  // until the step, where it was
  engine.step(1.0 / 60);
  EXPECT_EQ(firstHit(ahead, 10), "none");
  RaycastHit hit;
  ASSERT_TRUE(world.raycast(ahead, hit));
  // The unlimited ray finds the wall at its new place: 50 less half its depth of 1.
  EXPECT_NEAR(hit.distance, 49.5f, 1e-4f);
  EXPECT_EQ(firstHit(along({5, 0, 0}, {0, 0, 1}), 10), "none");  // scenery and bodies alike

  wall.transform().localPosition = {0, 0, 5};
  // No step follows the move back, so this call alone brings the collider along.
  wall.get<eng::BoxCollider>()->syncTransform();
  EXPECT_EQ(firstHit(ahead, 10), "Wall");
}

TEST_F(Raycasts, FieldsSetJustAfterAddingCountFromTheNextPhysicsStep) {
  GameObject& o = engine.create("Slab");
  o.transform().localPosition = {0, 0, 5};
  o.add<eng::BoxCollider>().size = {10, 10, 1};
  // The ray passes at x = 3, outside the unit box's half-width of 0.5 but inside the 5 of the
  // wider slab, so it tells the two sizes apart.
  const Ray offCentre = along({3, 0, 0}, {0, 0, 1});
  EXPECT_EQ(firstHit(offCentre), "none");  // still the unit box it was enabled as
  engine.step(1.0 / 60);
  EXPECT_EQ(firstHit(offCentre), "Slab");
}

TEST_F(Raycasts, OverlapSphereListsCollidersInTheOrderTheyWereEnabled) {
  box("A", {0, 0, 3}, {1, 1, 1});
  sphere("B", {2, 0, 0}, 0.5f);
  box("Far", {0, 0, 30}, {1, 1, 1});
  sphere("C", {-2.9f, 0, 0}, 0.5f);
  std::vector<std::string> names;
  // By distance the order would be B, C, A (nearest points at 1.5, 2.4 and 2.5), so the expected
  // list can only come from the order of enabling.
  for (auto& c : world.overlapSphere({0, 0, 0}, 3.0f)) names.push_back(c->object().name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
}

}  // namespace
