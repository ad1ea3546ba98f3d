// The bridge as a walker and a shot meet it: from the ground at one end
// the way runs up onto the deck and down to the ground at the other, never
// by a step or a slope too steep to walk, and the colliders made from its
// solids stand where it is drawn, seen from above and from the side.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "models/Props.h"
#include "platform/core/Transform.h"
#include "platform/physics/Geometry.h"

namespace models {
namespace {

// A walker's rule: ground is what rises no steeper than this (the
// character's own limit is a slope of about 53 degrees), or a step this high.
constexpr float kSteepest = 1.2f;  // rise per unit of run
constexpr float kStep = 0.15f;

std::vector<eng::WorldShape> collidersOf(const Solids& solids) {
  std::vector<eng::WorldShape> out;
  for (const Solid& s : solids)
    out.push_back(eng::WorldShape::box(s.centre, glm::mat3_cast(eng::eulerToQuat(s.euler)), s.size * 0.5f));
  return out;
}

std::optional<float> firstHit(const std::vector<eng::WorldShape>& shapes, const eng::Ray& ray) {
  std::optional<float> best;
  for (const eng::WorldShape& s : shapes) {
    float d = 0;
    glm::vec3 normal;
    if (eng::intersectRay(s, ray, 100.0f, d, normal) && (!best || d < *best)) best = d;
  }
  return best;
}

// The nearest drawn triangle along the ray, from either face.
std::optional<float> firstHit(const eng::ModelMesh& mesh, const eng::Ray& ray) {
  std::optional<float> best;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const glm::vec3 a = mesh.vertices[mesh.indices[t]].position;
    const glm::vec3 e1 = mesh.vertices[mesh.indices[t + 1]].position - a;
    const glm::vec3 e2 = mesh.vertices[mesh.indices[t + 2]].position - a;
    const glm::vec3 p = glm::cross(ray.direction, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-9f) continue;
    const glm::vec3 s = ray.origin - a;
    const float u = glm::dot(s, p) / det;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(ray.direction, q) / det;
    const float d = glm::dot(e2, q) / det;
    if (u < 0 || v < 0 || u + v > 1 || d <= 0) continue;
    if (!best || d < *best) best = d;
  }
  return best;
}

struct Built {
  eng::ModelMesh mesh;
  std::vector<eng::WorldShape> solids;
};

Built build(const BridgeShape& shape) {
  Built out;
  MeshBuilder b(out.mesh);
  out.solids = collidersOf(addBridge(b, shape, {0.55f, 0.55f, 0.52f}));
  return out;
}

// What a walker stands on at (x, z): the top of the solids, or the ground.
float solidTop(const Built& bridge, float x, float z, float above) {
  const eng::Ray down{{x, above, z}, {0, -1, 0}};
  const std::optional<float> d = firstHit(bridge.solids, down);
  return d ? std::max(0.0f, above - *d) : 0.0f;
}

class Bridge : public ::testing::TestWithParam<BridgeShape> {};

TEST_P(Bridge, TheWayRunsFromTheGroundOverTheDeckToTheGroundWithNoStepOrWallOnIt) {
  const BridgeShape shape = GetParam();
  const Built bridge = build(shape);
  const float above = shape.height + 0.9f;  // under the railings' tops, over the deck
  const float half = shape.length() / 2;
  // Down the middle and along each side inside the railings.
  for (const float x : {0.0f, -(shape.width / 2 - 0.6f), shape.width / 2 - 0.6f}) {
    SCOPED_TRACE("x " + std::to_string(x));
    constexpr float kStride = 0.1f;
    float last = 0.0f, highest = 0.0f;
    int breaks = 0, mismatches = 0;
    for (float z = -half - 1.0f; z <= half + 1.0f; z += kStride) {
      const float top = solidTop(bridge, x, z, above);
      if (std::abs(top - last) > std::max(kStep, kSteepest * kStride)) ++breaks;
      // The drawn surface (the road, a centimetre over the stone) is the solid's.
      const std::optional<float> seen = firstHit(bridge.mesh, eng::Ray{{x, above, z}, {0, -1, 0}});
      const float drawn = seen ? above - *seen : 0.0f;
      if (std::abs(drawn - top) > 0.05f) ++mismatches;
      last = top;
      highest = std::max(highest, top);
    }
    EXPECT_EQ(breaks, 0);
    EXPECT_EQ(mismatches, 0);
    EXPECT_NEAR(highest, shape.height, 0.01f);
    EXPECT_NEAR(solidTop(bridge, x, 0.0f, above), shape.height, 0.01f);
    // Both ends come down to the ground within the bridge's length.
    EXPECT_LE(solidTop(bridge, x, -half + 0.05f, above), kStep);
    EXPECT_LE(solidTop(bridge, x, half - 0.05f, above), kStep);
  }
}

TEST_P(Bridge, SeenFromTheSideItsCollidersStandWhereItIsDrawnAndTheWayUnderTheDeckIsOpen) {
  const BridgeShape shape = GetParam();
  const Built bridge = build(shape);
  const float half = shape.length() / 2;
  int rays = 0, mismatches = 0, open = 0;
  for (float z = -half + 0.1f; z < half; z += 0.25f) {
    // Below the way at that point (the railings above it are posts and
    // rails that a ray may pass between).
    const float way = solidTop(bridge, 0.0f, z, shape.height + 0.9f);
    for (float y = 0.1f; y < way - 0.05f; y += 0.2f) {
      for (const float side : {-1.0f, 1.0f}) {
        const eng::Ray ray{{side * shape.width, y, z}, {-side, 0, 0}};
        const std::optional<float> held = firstHit(bridge.solids, ray), seen = firstHit(bridge.mesh, ray);
        ++rays;
        if (held.has_value() != seen.has_value() || (held && std::abs(*held - *seen) > 0.15f)) ++mismatches;
        if (!held && !seen) ++open;
      }
    }
  }
  EXPECT_GT(rays, 200);
  EXPECT_EQ(mismatches, 0);
  // Between abutments and pillars there is room to walk under the deck, and
  // between the pillars the water runs under it.
  EXPECT_GT(open, rays / 10);
  const eng::Ray under{{shape.width, 1.0f, 0.0f}, {-1, 0, 0}};
  EXPECT_FALSE(firstHit(bridge.solids, under).has_value());
}

INSTANTIATE_TEST_SUITE_P(Shapes, Bridge,
                         ::testing::Values(BridgeShape{},  // the one over the missions' rivers
                                           BridgeShape{10.0f, 4.0f, 2.4f, 5.0f, 4.0f}));

}  // namespace
}  // namespace models
