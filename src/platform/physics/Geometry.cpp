/*
 * Builds world shapes and answers ray, overlap and push-out questions about them. Spheres and
 * capsules are both a segment with a radius, a sphere's segment having no length, so the same
 * closest-point routines serve both; boxes are handled in their own frame or through projections.
 * The tests rely on unit, mutually perpendicular box axes and on bounds that match the shape,
 * which the three factory functions fill in together.
 */
#include "platform/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace eng {

namespace {

constexpr float kEps = 1e-6f;

Aabb boundsOfSegment(glm::vec3 a, glm::vec3 b, float r) {
  return Aabb{glm::min(a, b) - glm::vec3(r), glm::max(a, b) + glm::vec3(r)};
}

bool isRound(const WorldShape& s) { return s.type != ShapeType::Box; }

// Alternating projections between a segment and a box converge on their
// closest points, since both are convex.
void segmentBoxClosest(glm::vec3 a, glm::vec3 b, const WorldShape& box, glm::vec3& onSegment, glm::vec3& onBox) {
  glm::vec3 p = closestOnSegment(a, b, box.center);
  glm::vec3 q = box.closestPoint(p);
  // Each round can only bring the two points closer or leave them. It stops once neither moves by
  // 1e-5, or after eight rounds with the best pair so far.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 np = closestOnSegment(a, b, q);
    const glm::vec3 nq = box.closestPoint(np);
    const bool settled = glm::length(np - p) < 1e-5f && glm::length(nq - q) < 1e-5f;
    p = np;
    q = nq;
    if (settled) break;
  }
  onSegment = p;
  onBox = q;
}

// Separating axis test: two boxes are apart exactly when their projections are disjoint on a face
// normal of either or on a cross product of their edges, at most 3 + 3 + 9 = 15 axes.
bool boxesOverlap(const WorldShape& s, const WorldShape& t) {
  const glm::vec3 d = t.center - s.center;
  glm::vec3 axes[15];
  int n = 0;
  for (int i = 0; i < 3; ++i) axes[n++] = s.axes[i];
  for (int i = 0; i < 3; ++i) axes[n++] = t.axes[i];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const glm::vec3 c = glm::cross(s.axes[i], t.axes[j]);
      // Parallel edges give a cross product near zero, which cannot be normalized and adds no
      // direction the face normals lack.
      if (glm::dot(c, c) > kEps) axes[n++] = glm::normalize(c);
    }
  for (int k = 0; k < n; ++k) {
    const glm::vec3 ax = axes[k];
    float rs = 0, rt = 0;
    for (int i = 0; i < 3; ++i) {
      rs += s.halfExtents[i] * std::abs(glm::dot(s.axes[i], ax));
      rt += t.halfExtents[i] * std::abs(glm::dot(t.axes[i], ax));
    }
    if (std::abs(glm::dot(d, ax)) > rs + rt) return false;
  }
  return true;
}

// Solves the quadratic for the nearer crossing, leaving out the direction's squared length, so the
// direction must be a unit vector. From 5 units away, straight at a radius of 1: b = -5, cc = 24,
// disc = 1, t = 4. A negative t means the sphere is behind or around the origin.
bool sphereRay(glm::vec3 c, float r, const Ray& ray, float& t) {
  const glm::vec3 oc = ray.origin - c;
  const float b = glm::dot(oc, ray.direction);
  const float cc = glm::dot(oc, oc) - r * r;
  const float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0;
}

}  // namespace

glm::vec3 closestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A sphere's segment ends up here, and the division below would fail on it.
  if (len2 < kEps) return a;
  const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

void closestSegmentPoints(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2, glm::vec3& c1, glm::vec3& c2) {
  const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) {
    c1 = p1;
    c2 = p2;
    return;
  }
  if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // Nearly parallel segments have no single closest pair, so s starts at 0 and t follows from
      // it.
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Clamping t moves the point on the second segment, so s must be worked out again for that
      // end. For (0,0,0)-(4,0,0) and (1,1,0)-(1,3,0), t comes out as -0.5, is set to 0, and s = 4
      // / 16 = 0.25 gives (1,0,0) and (1,1,0).
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

WorldShape WorldShape::box(glm::vec3 center, const glm::mat3& axes, glm::vec3 halfExtents) {
  WorldShape s;
  s.type = ShapeType::Box;
  s.center = center;
  s.axes = axes;
  s.halfExtents = halfExtents;
  glm::vec3 ext(0.0f);
  // Sums how far each box axis reaches along the world axes. Half extents of 1 turned 45 degrees
  // about Y reach 0.707 + 0.707 = 1.414 on x and z.
  for (int i = 0; i < 3; ++i) ext += glm::abs(axes[i]) * halfExtents[i];
  s.bounds = Aabb{center - ext, center + ext};
  s.a = s.b = center;
  s.radius = 0;
  return s;
}

WorldShape WorldShape::sphere(glm::vec3 center, float radius) {
  WorldShape s;
  s.type = ShapeType::Sphere;
  s.center = s.a = s.b = center;
  s.radius = radius;
  s.bounds = boundsOfSegment(center, center, radius);
  return s;
}

WorldShape WorldShape::capsule(glm::vec3 a, glm::vec3 b, float radius) {
  WorldShape s;
  s.type = ShapeType::Capsule;
  s.center = (a + b) * 0.5f;
  s.a = a;
  s.b = b;
  s.radius = radius;
  s.bounds = boundsOfSegment(a, b, radius);
  return s;
}

bool WorldShape::contains(glm::vec3 p) const {
  if (type == ShapeType::Box) {
    const glm::vec3 local = glm::transpose(axes) * (p - center);
    return std::abs(local.x) <= halfExtents.x && std::abs(local.y) <= halfExtents.y &&
           std::abs(local.z) <= halfExtents.z;
  }
  return glm::length(p - closestOnSegment(a, b, p)) <= radius;
}

glm::vec3 WorldShape::closestPoint(glm::vec3 p) const {
  if (type == ShapeType::Box) {
    // The transpose undoes the rotation because the axes are orthonormal. A point inside the box
    // is not clamped and comes back as itself, up to rounding.
    const glm::vec3 local = glm::clamp(glm::transpose(axes) * (p - center), -halfExtents, halfExtents);
    return center + axes * local;
  }
  const glm::vec3 c = closestOnSegment(a, b, p);
  const glm::vec3 d = p - c;
  const float len = glm::length(d);
  return len <= radius ? p : c + d * (radius / len);
}

// A ray that starts inside the shape reports no hit. The outputs are meaningful only when this
// returns true.
bool intersectRay(const WorldShape& s, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) {
  if (s.contains(ray.origin)) return false;
  if (s.type == ShapeType::Box) {
    const glm::mat3 inv = glm::transpose(s.axes);
    const glm::vec3 o = inv * (ray.origin - s.center);
    const glm::vec3 d = inv * ray.direction;
    float tmin = 0, tmax = maxDistance;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(d[i]) < kEps) {
        if (std::abs(o[i]) > s.halfExtents[i]) return false;
        continue;
      }
      float t1 = (-s.halfExtents[i] - o[i]) / d[i];
      float t2 = (s.halfExtents[i] - o[i]) / d[i];
      float enterSign = -1;
      if (t1 > t2) {
        std::swap(t1, t2);
        enterSign = 1;
      }
      // The ray is inside the box once it has entered the last slab, so the latest entry gives
      // both distance and face. From (-5,0,0) along +x at half extents of 1, t runs from 4 to 6
      // and the normal is -x.
      if (t1 > tmin) {
        tmin = t1;
        axis = i;
        sign = enterSign;
      }
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return false;
    }
    if (axis < 0) return false;
    distance = tmin;
    normal = s.axes[axis] * sign;
    return true;
  }
  float best = std::numeric_limits<float>::infinity();
  float t = 0;
  if (sphereRay(s.a, s.radius, ray, t)) best = std::min(best, t);
  if (s.type == ShapeType::Capsule) {
    if (sphereRay(s.b, s.radius, ray, t)) best = std::min(best, t);
    const glm::vec3 ba = s.b - s.a, oc = ray.origin - s.a;
    const float baba = glm::dot(ba, ba), bard = glm::dot(ba, ray.direction), baoc = glm::dot(ba, oc);
    const float k2 = baba - bard * bard;
    // This nears zero when the ray runs along the capsule's axis; the round ends alone then
    // decide.
    if (k2 > kEps) {
      const float k1 = baba * glm::dot(oc, ray.direction) - baoc * bard;
      const float k0 = baba * glm::dot(oc, oc) - baoc * baoc - s.radius * s.radius * baba;
      const float h = k1 * k1 - k2 * k0;
      if (h >= 0) {
        t = (-k1 - std::sqrt(h)) / k2;
        // Position along the segment, scaled so that baba is the far end. Hits outside that range
        // lie on the endless cylinder but not on the capsule's side.
        const float y = baoc + t * bard;
        if (t >= 0 && y > 0 && y < baba) best = std::min(best, t);
      }
    }
  }
  if (!(best <= maxDistance)) return false;
  distance = best;
  const glm::vec3 p = ray.origin + ray.direction * best;
  const glm::vec3 n = p - closestOnSegment(s.a, s.b, p);
  normal = glm::length(n) > kEps ? glm::normalize(n) : -ray.direction;
  return true;
}

bool overlap(const WorldShape& s, const WorldShape& t, glm::vec3& point) {
  if (!s.bounds.overlaps(t.bounds)) return false;
  if (isRound(s) && isRound(t)) {
    glm::vec3 c1, c2;
    closestSegmentPoints(s.a, s.b, t.a, t.b, c1, c2);
    if (glm::length(c1 - c2) > s.radius + t.radius) return false;
    point = (c1 + c2) * 0.5f;
    return true;
  }
  if (!isRound(s) && !isRound(t)) {
    if (!boxesOverlap(s, t)) return false;
    point = (s.closestPoint(t.center) + t.closestPoint(s.center)) * 0.5f;
    return true;
  }
  // Sorting out which one is the box lets one test serve both argument orders.
  const WorldShape& box = isRound(s) ? t : s;
  const WorldShape& round = isRound(s) ? s : t;
  glm::vec3 p, q;
  segmentBoxClosest(round.a, round.b, box, p, q);
  if (glm::length(p - q) > round.radius) return false;
  point = q;
  return true;
}

// The normal points from the shape towards the capsule, and moving by depth along it parts the
// two. Mere touching counts as no contact here, whereas overlap() accepts it.
bool capsulePushOut(glm::vec3 a, glm::vec3 b, float r, const WorldShape& s, glm::vec3& normal, float& depth) {
  if (isRound(s)) {
    glm::vec3 c1, c2;
    closestSegmentPoints(a, b, s.a, s.b, c1, c2);
    const glm::vec3 d = c1 - c2;
    const float len = glm::length(d);
    if (len >= r + s.radius) return false;
    // Crossing core segments give no direction, so up is chosen.
    normal = len > kEps ? d / len : glm::vec3(0, 1, 0);
    depth = r + s.radius - len;
    return true;
  }
  glm::vec3 p, q;
  segmentBoxClosest(a, b, s, p, q);
  const glm::vec3 d = p - q;
  const float len = glm::length(d);
  if (len > kEps) {
    if (len >= r) return false;
    normal = d / len;
    depth = r - len;
    return true;
  }
  // The core segment reaches inside the box: leave by the nearest face.
  const glm::vec3 local = glm::transpose(s.axes) * (p - s.center);
  int axis = 0;
  float least = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    // Distance to the nearer face on this axis. With half extents of 1 and a local point at 0.8 on
    // x, 0.2 is least; a capsule radius of 0.4 makes the depth 0.6.
    const float pen = s.halfExtents[i] - std::abs(local[i]);
    if (pen < least) {
      least = pen;
      axis = i;
    }
  }
  normal = s.axes[axis] * (local[axis] >= 0 ? 1.0f : -1.0f);
  depth = least + r;
  return true;
}

}  // namespace eng
