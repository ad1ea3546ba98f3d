#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

#include "render/Mesh.h"

namespace render {
namespace {

using Vertices = std::vector<eng::ModelVertex>;
using Indices = std::vector<std::uint32_t>;

eng::ModelVertex corner(glm::vec3 p, glm::vec3 normal, std::uint8_t red, glm::vec2 uv = {}, float bone = 0.0f) {
  eng::ModelVertex v;
  v.position = p;
  v.normal = normal;
  v.colour = {red, 40, 50, 255};
  v.uv = uv;
  v.bone = bone;
  return v;
}

// A unit cube as a triangle soup, each face its own normal and colour:
// three vertices of its own for every triangle.
void cubeSoup(Vertices& vertices, Indices& indices) {
  const std::array<glm::vec3, 6> normals{glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                         glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};
  for (std::size_t f = 0; f < normals.size(); ++f) {
    const glm::vec3 n = normals[f];
    const glm::vec3 u = n.x != 0.0f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 w = glm::cross(n, u);
    const std::array<glm::vec3, 4> quad{n + u + w, n - u + w, n - u - w, n + u - w};
    for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}})
      for (const int c : tri) {
        indices.push_back(static_cast<std::uint32_t>(vertices.size()));
        vertices.push_back(corner(quad[static_cast<std::size_t>(c)] * 0.5f, n, static_cast<std::uint8_t>(f * 40)));
      }
  }
}

// Every triangle is drawn as before: the corner it takes its colour from
// (the last) is the same vertex in all it holds, the others lie where they
// lay, with the same texture coordinate and bone.
void expectSameTriangles(const Vertices& beforeV, const Indices& beforeI, const Vertices& afterV,
                         const Indices& afterI) {
  ASSERT_EQ(afterI.size(), beforeI.size());
  for (std::size_t i = 0; i < afterI.size(); ++i) {
    ASSERT_LT(afterI[i], afterV.size());
    const eng::ModelVertex& was = beforeV[beforeI[i]];
    const eng::ModelVertex& is = afterV[afterI[i]];
    EXPECT_EQ(is.position, was.position) << "corner " << i;
    EXPECT_EQ(is.uv, was.uv) << "corner " << i;
    EXPECT_EQ(is.bone, was.bone) << "corner " << i;
    if (i % 3 == 2) {
      EXPECT_EQ(is.normal, was.normal) << "corner " << i;
      EXPECT_EQ(is.colour, was.colour) << "corner " << i;
    }
  }
}

TEST(MeshShare, CubeSoupKeepsEveryTriangleWithFewerVertices) {
  Vertices vertices;
  Indices indices;
  cubeSoup(vertices, indices);
  const Vertices beforeV = vertices;
  const Indices beforeI = indices;
  shareFacetCorners(vertices, indices);
  expectSameTriangles(beforeV, beforeI, vertices, indices);
  // 12 triangles: at most one vertex of its own for each, and the cube's
  // 8 corners besides.
  EXPECT_LE(vertices.size(), 12u + 8u);
  EXPECT_LT(vertices.size(), beforeV.size());
}

TEST(MeshShare, CornersWithAnotherBoneOrTextureCoordinateStayApart) {
  // Two triangles on the same three points, the second on another bone
  // (a skinned part) and a third with other texture coordinates.
  const glm::vec3 up(0, 1, 0);
  Vertices vertices{corner({0, 0, 0}, up, 10),           corner({0, 0, 1}, up, 10),
                    corner({1, 0, 0}, up, 10),           corner({0, 0, 0}, up, 20, {}, 1.0f),
                    corner({0, 0, 1}, up, 20, {}, 1.0f), corner({1, 0, 0}, up, 20, {}, 1.0f),
                    corner({0, 0, 0}, up, 30, {0.5f, 0}), corner({0, 0, 1}, up, 30, {0.5f, 1}),
                    corner({1, 0, 0}, up, 30, {1, 0})};
  Indices indices{0, 1, 2, 3, 4, 5, 6, 7, 8};
  const Vertices beforeV = vertices;
  const Indices beforeI = indices;
  shareFacetCorners(vertices, indices);
  expectSameTriangles(beforeV, beforeI, vertices, indices);
  EXPECT_EQ(vertices.size(), 9u);
}

TEST(MeshShare, BrokenIndicesLeaveTheMeshAsItIs) {
  const glm::vec3 up(0, 1, 0);
  Vertices vertices{corner({0, 0, 0}, up, 10), corner({0, 0, 1}, up, 10), corner({1, 0, 0}, up, 10)};
  Indices indices{0, 1, 7};
  shareFacetCorners(vertices, indices);
  EXPECT_EQ(indices, (Indices{0, 1, 7}));
  EXPECT_EQ(vertices.size(), 3u);
}

}  // namespace
}  // namespace render
