#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace render {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

// Triangles on the CPU, in the game's coordinates (Y up, X right, Z forward).
// Every triangle (a, b, c) has cross(b - a, c - a) pointing the same way as its
// vertex normals, i.e. out of the solid; the renderer culls by that rule.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  // Adds a triangle, flipping its order when needed so that it faces the way
  // its vertex normals point. Triangles with no area are dropped.
  void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  std::uint32_t addVertex(const MeshVertex& v);
};

// The built-in shapes, all centred on the origin. The defaults match the
// sizes the game's primitives have: a unit cube, a sphere of diameter 1, a
// capsule and a cylinder of radius 0.5 and height 2 along Y, and a square in
// the XZ plane facing up.
MeshData makeBox(glm::vec3 size = glm::vec3(1.0f));
MeshData makeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
MeshData makeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int ringsPerCap = 8);
MeshData makeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
MeshData makePlane(float sizeX = 1.0f, float sizeZ = 1.0f);

}  // namespace render
