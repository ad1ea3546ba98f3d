// World-space shapes of colliders and the tests between them: rays, overlaps
// and push-out vectors. Boxes are oriented; spheres and capsules are a segment
// with a radius (a sphere's segment has no length).
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Visuals.h"

namespace eng {

enum class ShapeType { Box, Sphere, Capsule };

struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
};

struct WorldShape {
  ShapeType type = ShapeType::Sphere;
  glm::vec3 center{0.0f};
  glm::mat3 axes{1.0f};           // box: its three world axes as columns
  glm::vec3 halfExtents{0.5f};    // box
  glm::vec3 a{0.0f}, b{0.0f};     // sphere and capsule: the core segment
  float radius = 0.5f;            // sphere and capsule
  Aabb bounds;

  static WorldShape box(glm::vec3 center, const glm::mat3& axes, glm::vec3 halfExtents);
  static WorldShape sphere(glm::vec3 center, float radius);
  static WorldShape capsule(glm::vec3 a, glm::vec3 b, float radius);
  bool contains(glm::vec3 p) const;
  // The point of the shape nearest to p (p itself when inside).
  glm::vec3 closestPoint(glm::vec3 p) const;
};

// Where a ray first enters a shape; a ray that starts inside the shape does
// not hit it.
bool intersectRay(const WorldShape& s, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal);

// Whether two shapes overlap, with a point between them.
bool overlap(const WorldShape& s, const WorldShape& t, glm::vec3& point);

// How far and which way a capsule (segment a-b, radius r) must move to stop
// overlapping the shape; false when they do not overlap.
bool capsulePushOut(glm::vec3 a, glm::vec3 b, float r, const WorldShape& s, glm::vec3& normal, float& depth);

// Closest points between segments p1-q1 and p2-q2.
void closestSegmentPoints(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2, glm::vec3& c1, glm::vec3& c2);
glm::vec3 closestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p);

}  // namespace eng
