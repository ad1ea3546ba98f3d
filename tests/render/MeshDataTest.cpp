/*
 * Checks the geometry of generated meshes without drawing them. Each row of a shape table builds
 * its mesh afresh for two parameterised tests: one looks at indices, normals and winding, the
 * other at extent and enclosed volume. A separate test covers the plane's upward side and the
 * dropping of triangles without area.
 */
#include "render/MeshData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>

namespace render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct ShapeCase {
  std::string name;
  std::function<MeshData()> make;
  // Exact extent with the shape centred on the origin, compared per axis within 1e-4.
  glm::vec3 boundsMin;
  glm::vec3 boundsMax;
  float volume;
  float volumeTolerance;  // relative: curved shapes are polygons
  // False for an open surface, which has no inside, so its normals skip the outward check.
  bool closed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << "\"" << c.name << "\""; }

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, TrianglesFaceTheirNormalsAndNormalsPointOut) {
  const ShapeCase& c = GetParam();
  MeshData mesh = c.make();
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  // Stops the test before the triangle loop below could read past the vertices.
  for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
  for (const MeshVertex& v : mesh.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    if (c.closed) {
      // Position serves as the outward direction because the closed shapes are convex and centred
      // on the origin; an off-centre shape would break this.
      EXPECT_GT(glm::dot(v.normal, v.position), 0.0f) << "inward normal at " << v.position.x;
    }
  }
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[t]];
    const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
    const MeshVertex& cc = mesh.vertices[mesh.indices[t + 2]];
    // Unnormalised, so a triangle without area gives zero and fails the strict comparison too.
    glm::vec3 face = glm::cross(b.position - a.position, cc.position - a.position);
    EXPECT_GT(glm::dot(face, a.normal + b.normal + cc.normal), 0.0f) << "triangle " << t / 3;
  }
}

TEST_P(MeshShapes, HasTheExpectedExtentAndEnclosedVolume) {
  const ShapeCase& c = GetParam();
  MeshData mesh = c.make();
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(lo[i], c.boundsMin[i], 1e-4f) << "axis " << i;
    EXPECT_NEAR(hi[i], c.boundsMax[i], 1e-4f) << "axis " << i;
  }
  // Divergence theorem: positive only when every triangle winds outward on a closed surface.
  float volume = 0.0f;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const glm::vec3& a = mesh.vertices[mesh.indices[t]].position;
    const glm::vec3& b = mesh.vertices[mesh.indices[t + 1]].position;
    const glm::vec3& cc = mesh.vertices[mesh.indices[t + 2]].position;
    // Signed volume of the tetrahedron from the origin to this triangle.
    volume += glm::dot(a, glm::cross(b, cc)) / 6.0f;
  }
  // The floor of 1e-5 serves the plane, whose volume and tolerance are both 0; the 2 x 3 x 4 box
  // gets 24 * 1e-5 = 0.00024.
  EXPECT_NEAR(volume, c.volume, std::max(c.volume * c.volumeTolerance, 1e-5f));
}

// The capsule's height of 2 includes its caps: radius 0.5 leaves a cylinder of height 1 plus one
// whole sphere.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshShapes,
    ::testing::Values(
        ShapeCase{"Box", [] { return makeBox({2.0f, 3.0f, 4.0f}); }, {-1, -1.5f, -2}, {1, 1.5f, 2}, 24.0f, 1e-5f, true},
        ShapeCase{"UnitBox", [] { return makeBox(); }, glm::vec3(-0.5f), glm::vec3(0.5f), 1.0f, 1e-5f, true},
        ShapeCase{"Sphere", [] { return makeSphere(0.5f, 48, 32); }, glm::vec3(-0.5f), glm::vec3(0.5f),
                  4.0f / 3.0f * kPi * 0.125f, 0.02f, true},
        ShapeCase{"Cylinder", [] { return makeCylinder(0.5f, 2.0f, 64); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f},
                  kPi * 0.25f * 2.0f, 0.01f, true},
        ShapeCase{"Capsule", [] { return makeCapsule(0.5f, 2.0f, 48, 16); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f},
                  kPi * 0.25f * 1.0f + 4.0f / 3.0f * kPi * 0.125f, 0.02f, true},
        ShapeCase{"Plane", [] { return makePlane(4.0f, 2.0f); }, {-2, 0, -1}, {2, 0, 1}, 0.0f, 0.0f, false}),
    [](const auto& info) { return info.param.name; });

TEST(MeshData, PlaneFacesUpAndDegenerateTrianglesAreDropped) {
  MeshData plane = makePlane();
  for (const MeshVertex& v : plane.vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
  glm::vec3 face = glm::cross(plane.vertices[plane.indices[1]].position - plane.vertices[plane.indices[0]].position,
                              plane.vertices[plane.indices[2]].position - plane.vertices[plane.indices[0]].position);
  EXPECT_GT(face.y, 0.0f);

  // Three distinct vertices on one line: only their zero area, not a repeated index, makes the
  // triangle degenerate.
  MeshData m;
  auto a = m.addVertex({{0, 0, 0}, {0, 1, 0}, {}});
  auto b = m.addVertex({{1, 0, 0}, {0, 1, 0}, {}});
  auto c = m.addVertex({{2, 0, 0}, {0, 1, 0}, {}});
  m.addTriangle(a, b, c);
  EXPECT_TRUE(m.indices.empty());
}

}  // namespace
}  // namespace render
