/*
 * Builds the primitive shapes as indexed triangle lists. Curved surfaces are given as a function
 * from grid position to vertex, which addGrid samples and stitches together; flat faces are laid
 * down corner by corner. Each triangle passes through addTriangle, which settles the winding from
 * the normals, so vertices must be added before the triangles that use them.
 */
#include "render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A latitude-longitude grid of (rings + 1) x (segments + 1) vertices made by
// point(s, r); the seam is duplicated so that texture coordinates wrap cleanly.
template <typename PointFn>
void addGrid(MeshData& mesh, int segments, int rings, PointFn point) {
  // Indices count from here, so a grid can be appended to a mesh that already has vertices.
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    for (int s = 0; s <= segments; ++s) {
      mesh.addVertex(point(s, r));
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // With 24 segments a row has 25 vertices, so the cell at r = 1, s = 2 has corners 27, 28, 52
      // and 53.
      std::uint32_t i0 = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
      std::uint32_t i1 = i0 + 1;
      std::uint32_t i2 = i0 + stride;
      std::uint32_t i3 = i2 + 1;
      mesh.addTriangle(i0, i2, i1);
      mesh.addTriangle(i1, i2, i3);
    }
  }
}

// A fan around a centre vertex, with the first rim vertex repeated at the end. Both caps use the
// same corner order; the sign of normalY makes addTriangle turn each one outwards.
void addDisc(MeshData& mesh, float radius, float y, float normalY, int segments) {
  const auto centre = mesh.addVertex({{0.0f, y, 0.0f}, {0.0f, normalY, 0.0f}, {0.5f, 0.5f}});
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / segments;
    float c = std::cos(a);
    float sn = std::sin(a);
    mesh.addVertex({{radius * c, y, radius * sn}, {0.0f, normalY, 0.0f}, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}});
  }
  for (int s = 0; s < segments; ++s) {
    mesh.addTriangle(centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1);
  }
}

}  // namespace

std::uint32_t MeshData::addVertex(const MeshVertex& v) {
  vertices.push_back(v);
  return static_cast<std::uint32_t>(vertices.size() - 1);
}

void MeshData::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const glm::vec3& pa = vertices[a].position;
  const glm::vec3& pb = vertices[b].position;
  const glm::vec3& pc = vertices[c].position;
  glm::vec3 face = glm::cross(pb - pa, pc - pa);
  // The squared length is four times the squared area, so the limit is an area of 5e-8. It is
  // absolute: a right triangle with legs of 0.0002 gives 1.6e-15 and is dropped. This also removes
  // collapsed triangles at a sphere's poles.
  if (glm::dot(face, face) < 1e-14f) return;
  glm::vec3 normal = vertices[a].normal + vertices[b].normal + vertices[c].normal;
  // Only the sign matters, so the normals are summed without averaging.
  if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

MeshData makeBox(glm::vec3 size) {
  MeshData mesh;
  const glm::vec3 half = size * 0.5f;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Each face gets its own four vertices, because corners shared between faces would need three
  // normals.
  for (const glm::vec3& n : normals) {
    // u and v span the face with cross(u, v) == n.
    glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::cross(n, u);
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const glm::vec2& c : corners) {
      // For size (2, 4, 6) and n = +X, the corner (-1, -1) is (1, -1, -1) times half, which is (1,
      // -2, -3).
      glm::vec3 p = (n + u * c.x + v * c.y) * half;
      mesh.addVertex({p, n, {c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f}});
    }
    mesh.addTriangle(first, first + 1, first + 2);
    mesh.addTriangle(first, first + 2, first + 3);
  }
  return mesh;
}

MeshData makeSphere(float radius, int segments, int rings) {
  // Fewer than three segments or two rings could not enclose a volume.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshData mesh;
  addGrid(mesh, segments, rings, [&](int s, int r) {
    float u = static_cast<float>(s) / segments;
    float v = static_cast<float>(r) / rings;
    // Runs from 0 at the +Y pole to pi at the -Y pole.
    float theta = v * kPi;
    float phi = u * 2.0f * kPi;
    glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    return MeshVertex{n * radius, n, {u, v}};
  });
  return mesh;
}

MeshData makeCapsule(float radius, float height, int segments, int ringsPerCap) {
  segments = std::max(segments, 3);
  ringsPerCap = std::max(ringsPerCap, 1);
  // The height includes both caps: radius 0.5 and height 2 leave 0.5 on each side. A height below
  // the diameter gives 0, and so a plain sphere.
  const float halfStraight = std::max(height * 0.5f - radius, 0.0f);
  MeshData mesh;
  // Rings 0..ringsPerCap are the top cap, ringsPerCap+1..2*ringsPerCap+1 the
  // bottom one; the grid row between the two equators is the straight part.
  const int rings = 2 * ringsPerCap + 1;
  addGrid(mesh, segments, rings, [&](int s, int r) {
    float u = static_cast<float>(s) / segments;
    float v = static_cast<float>(r) / rings;
    bool top = r <= ringsPerCap;
    float quarter = kPi * 0.5f;
    // With 8 rings per cap, rings 8 and 9 both lie at 90 degrees, with equal normals but different
    // heights, and ring 17 ends at 180.
    float theta = top ? quarter * r / ringsPerCap : quarter + quarter * (r - ringsPerCap - 1) / ringsPerCap;
    float phi = u * 2.0f * kPi;
    glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    glm::vec3 p = n * radius + glm::vec3(0.0f, top ? halfStraight : -halfStraight, 0.0f);
    return MeshVertex{p, n, {u, v}};
  });
  return mesh;
}

MeshData makeCylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  MeshData mesh;
  const float half = height * 0.5f;
  // The wall's normals are horizontal and the caps' vertical, so the discs add their own rim
  // vertices and the edge stays sharp.
  addGrid(mesh, segments, 1, [&](int s, int r) {
    float u = static_cast<float>(s) / segments;
    auto v = static_cast<float>(r);
    float phi = u * 2.0f * kPi;
    glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
    return MeshVertex{n * radius + glm::vec3(0.0f, half - v * height, 0.0f), n, {u, v}};
  });
  addDisc(mesh, radius, half, 1.0f, segments);
  addDisc(mesh, radius, -half, -1.0f, segments);
  return mesh;
}

MeshData makePlane(float sizeX, float sizeZ) {
  MeshData mesh;
  const float hx = sizeX * 0.5f;
  const float hz = sizeZ * 0.5f;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  mesh.addVertex({{-hx, 0.0f, -hz}, up, {0.0f, 0.0f}});
  mesh.addVertex({{hx, 0.0f, -hz}, up, {1.0f, 0.0f}});
  mesh.addVertex({{hx, 0.0f, hz}, up, {1.0f, 1.0f}});
  mesh.addVertex({{-hx, 0.0f, hz}, up, {0.0f, 1.0f}});
  // With positive sizes this order faces down, so addTriangle swaps the last two corners and
  // stores 0, 2, 1.
  mesh.addTriangle(0, 1, 2);
  mesh.addTriangle(0, 2, 3);
  return mesh;
}

}  // namespace render
