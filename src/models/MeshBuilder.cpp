/*
 * Breaks solids into flat convex polygons and writes those into the mesh as vertices and
 * triangles. Most faces go to polygon with a point inside their solid, from which it works out the
 * outward direction for facing; end caps and discs know their direction and call facing
 * themselves. Only facing writes to the mesh, so placement, bone, colour, detail and ground count
 * as they stand when a shape is added. Shapes need only list corners in order round the edge, in
 * either sense.
 */
#include "models/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace models {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Clamping comes first so that a colour shaded out of range can't wrap round: 1.2 gives 255, and
// 0.5 gives 127.5, rounded to 128.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Two axes across `axis`.
void across(glm::vec3 axis, glm::vec3& u, glm::vec3& v) {
  // The seed must not be parallel to the axis, or the cross product would vanish and normalizing
  // it would fail; a nearly upright axis therefore uses X instead of Y. `axis` must have length 1
  // for v to have it too.
  const glm::vec3 seed = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  u = glm::normalize(glm::cross(seed, axis));
  v = glm::cross(axis, u);
}

}  // namespace

// Lightening mixes towards white and darkening scales towards black: 0.5 becomes 0.6 with amount
// 0.2, and 0.45 with -0.1.
Rgb shade(Rgb colour, float amount) {
  return amount >= 0.0f ? glm::mix(colour, Rgb(1.0f), amount) : colour * (1.0f + amount);
}

glm::vec3 MeshBuilder::placed(glm::vec3 p) const { return glm::vec3(placement_ * glm::vec4(p, 1.0f)); }

void MeshBuilder::facing(const std::vector<glm::vec3>& corners, glm::vec3 outward) {
  if (!mesh_ || corners.size() < 3) return;
  std::vector<glm::vec3> world;
  world.reserve(corners.size());
  for (const glm::vec3& c : corners) world.push_back(placed(c));
  // The 0 in w keeps the placement's translation out of a direction, while placed() uses 1 to
  // include it.
  const glm::vec3 out = glm::vec3(placement_ * glm::vec4(outward, 0.0f));
  // The polygon's normal from its corners (Newell's method: any convex order).
  glm::vec3 n(0.0f);
  for (std::size_t i = 0; i < world.size(); ++i) {
    const glm::vec3& a = world[i];
    const glm::vec3& b = world[(i + 1) % world.size()];
    // Taken round the closed edge, these cross products add up to a vector along the normal, twice
    // the polygon's area long, so one corner lying on a straight edge does no harm.
    n += glm::cross(a, b);
  }
  // A polygon without area has no direction to normalize, so it is dropped; this also removes the
  // top of a block that narrows to a point.
  if (glm::length(n) < 1e-9f) return;
  n = glm::normalize(n);
  // Both vectors are already in the placed frame, so a mirroring placement, which reverses the
  // corner order, still ends with the normal pointing out.
  const bool flip = glm::dot(n, out) < 0.0f;
  if (flip) n = -n;
  if (ground_ && n.y < -0.99f &&
      std::all_of(world.begin(), world.end(), [&](const glm::vec3& p) { return p.y <= *ground_ + 1e-3f; }))
    return;
  // Each polygon gets its own vertices, even where it touches a neighbour, because a shared vertex
  // could hold only one normal and colour.
  const auto first = static_cast<std::uint32_t>(mesh_->vertices.size());
  const std::array<std::uint8_t, 4> rgba{byte(colour_.r), byte(colour_.g), byte(colour_.b), 255};
  for (const glm::vec3& p : world) {
    eng::ModelVertex v;
    v.position = p;
    v.normal = n;
    v.colour = rgba;
    v.bone = bone_;
    // With a pattern of 4, a point at x 6, z 2 gets uv (1.5, 0.5), so neighbouring pieces continue
    // the same pattern.
    if (patternMetres_ > 0.0f) v.uv = glm::vec2(p.x, p.z) / patternMetres_;
    mesh_->vertices.push_back(v);
  }
  const auto count = static_cast<std::uint32_t>(world.size());
  // The detail list stays empty while everything is drawn at All. The first other level fills it
  // in for the earlier triangles: after 10 of them, a quad makes it 10 entries of All plus 2 of
  // its own. This must run before the indices below are added, since their number gives the count
  // of earlier triangles.
  if (detail_ != eng::Detail::All || !mesh_->detail.empty()) {
    // Every triangle before this one has its level, then this polygon's.
    mesh_->detail.resize(mesh_->indices.size() / 3, eng::Detail::All);
    mesh_->detail.insert(mesh_->detail.end(), count - 2, detail_);
  }
  // A fan from the first corner, which is why polygons must be convex: a quad gives corners 0, 1,
  // 2 and 0, 2, 3.
  for (std::uint32_t i = 1; i + 1 < count; ++i) {
    // cross(b - a, c - a) along the normal: the renderer's rule for the front.
    const glm::vec3 a = world[0], b = world[i], c = world[i + 1];
    const bool along = glm::dot(glm::cross(b - a, c - a), n) >= 0.0f;
    mesh_->indices.push_back(first);
    mesh_->indices.push_back(first + (along ? i : i + 1));
    mesh_->indices.push_back(first + (along ? i + 1 : i));
  }
}

// `inside` needn't be the solid's centre, only behind the face, since just the sign of its side
// matters. The divisor is at least 1 so that an empty list reaches facing, which ignores it.
void MeshBuilder::polygon(const std::vector<glm::vec3>& corners, glm::vec3 inside) {
  glm::vec3 centre(0.0f);
  for (const glm::vec3& c : corners) centre += c;
  centre /= static_cast<float>(std::max<std::size_t>(corners.size(), 1));
  facing(corners, centre - inside);
}

void MeshBuilder::box(glm::vec3 c, glm::vec3 s, unsigned leftOut) {
  block(c - glm::vec3(0, s.y / 2, 0), {s.x, s.z}, {s.x, s.z}, s.y, {0, 0}, leftOut);
}

void MeshBuilder::block(glm::vec3 base, glm::vec2 bottom, glm::vec2 top, float height, glm::vec2 topShift,
                        unsigned leftOut) {
  const glm::vec2 b = bottom * 0.5f, t = top * 0.5f;
  const glm::vec3 lo = base;
  const glm::vec3 hi = base + glm::vec3(topShift.x, height, topShift.y);
  // Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order, so corner i + 4
  // stands over corner i and each side joins two neighbouring pairs.
  const glm::vec3 p[8] = {lo + glm::vec3(-b.x, 0, -b.y), lo + glm::vec3(b.x, 0, -b.y), lo + glm::vec3(b.x, 0, b.y),
                          lo + glm::vec3(-b.x, 0, b.y),  hi + glm::vec3(-t.x, 0, -t.y), hi + glm::vec3(t.x, 0, -t.y),
                          hi + glm::vec3(t.x, 0, t.y),   hi + glm::vec3(-t.x, 0, t.y)};
  const glm::vec3 inside = (lo + hi) * 0.5f;
  if (!(leftOut & kNoBottom)) polygon({p[0], p[1], p[2], p[3]}, inside);
  if (!(leftOut & kNoTop)) polygon({p[4], p[5], p[6], p[7]}, inside);
  if (!(leftOut & kNoMinusZ)) polygon({p[0], p[1], p[5], p[4]}, inside);
  if (!(leftOut & kNoPlusX)) polygon({p[1], p[2], p[6], p[5]}, inside);
  if (!(leftOut & kNoPlusZ)) polygon({p[2], p[3], p[7], p[6]}, inside);
  if (!(leftOut & kNoMinusX)) polygon({p[3], p[0], p[4], p[7]}, inside);
}

namespace {

// The corners of a prism's end at `at`, round the axis from `from` to `to`.
std::vector<glm::vec3> prismRing(glm::vec3 from, glm::vec3 to, glm::vec3 at, float r, int sides) {
  glm::vec3 u, v;
  across(glm::normalize(to - from), u, v);
  std::vector<glm::vec3> ring;
  for (int i = 0; i < sides; ++i) {
    // The half step puts flat sides, not corners, across the axes: 4 sides have corners at 45,
    // 135, 225 and 315 degrees. `r` reaches to the corners, so the flats lie nearer the axis.
    const float a = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
    ring.push_back(at + (u * std::cos(a) + v * std::sin(a)) * r);
  }
  return ring;
}

}  // namespace

void MeshBuilder::prism(glm::vec3 from, glm::vec3 to, float r0, float r1, int sides, bool caps) {
  sides = std::max(sides, 3);
  const glm::vec3 axis = to - from;
  if (glm::length(axis) < 1e-6f) return;
  // Both rings take their axes from the same `from` and `to`, so equal indices line up and the
  // sides don't twist.
  const std::vector<glm::vec3> bottom = prismRing(from, to, from, r0, sides), top = prismRing(from, to, to, r1, sides);
  const glm::vec3 inside = (from + to) * 0.5f;
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    const auto ui = static_cast<std::size_t>(i), uj = static_cast<std::size_t>(j);
    // A cone's sides are triangles (a quad would hold one of no area).
    if (r1 <= 0.0f) {
      polygon({bottom[ui], bottom[uj], to}, inside);
    } else if (r0 <= 0.0f) {
      polygon({from, top[uj], top[ui]}, inside);
    } else {
      polygon({bottom[ui], bottom[uj], top[uj], top[ui]}, inside);
    }
  }
  if (caps) {
    if (r0 > 0.0f) facing(bottom, -axis);
    if (r1 > 0.0f) facing(top, axis);
  }
}

void MeshBuilder::cap(glm::vec3 from, glm::vec3 to, float r, int sides) {
  if (glm::length(to - from) < 1e-6f || r <= 0.0f) return;
  // Uses the same ring as prism, so with equal ends, radius and sides it fits an end left open
  // there exactly.
  facing(prismRing(from, to, from, r, std::max(sides, 3)), from - to);
}

void MeshBuilder::dome(glm::vec3 base, float radius, float height, int sides, int rings) {
  sides = std::max(sides, 3);
  rings = std::max(rings, 1);
  auto at = [&](int ring, int side) {
    // Rings are spaced by equal angles from the base to the top: with 2 rings, ring 1 is at 45
    // degrees, at about 0.71 of both radius and height.
    const float up = 0.5f * std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(rings);
    const float a = kTau * (static_cast<float>(side) + 0.5f) / static_cast<float>(sides);
    const float r = radius * std::cos(up);
    return base + glm::vec3(r * std::cos(a), height * std::sin(up), r * std::sin(a));
  };
  const glm::vec3 inside = base + glm::vec3(0, height * 0.3f, 0);
  for (int ring = 0; ring < rings; ++ring) {
    for (int side = 0; side < sides; ++side) {
      const int next = (side + 1) % sides;
      // The last ring closes in triangles on the exact top point, as quads there would have two
      // corners in nearly the same place.
      if (ring + 1 == rings) {
        polygon({at(ring, side), at(ring, next), base + glm::vec3(0, height, 0)}, inside);
      } else {
        polygon({at(ring, side), at(ring, next), at(ring + 1, next), at(ring + 1, side)}, inside);
      }
    }
  }
}

void MeshBuilder::wedge(glm::vec3 base, glm::vec3 s) {
  const float hx = s.x / 2, hz = s.z / 2;
  const glm::vec3 a = base + glm::vec3(-hx, 0, -hz), b = base + glm::vec3(hx, 0, -hz);
  const glm::vec3 c = base + glm::vec3(hx, 0, hz), d = base + glm::vec3(-hx, 0, hz);
  const glm::vec3 ra = base + glm::vec3(-hx, s.y, 0), rb = base + glm::vec3(hx, s.y, 0);
  // At 0.3 of the height the slopes are still 0.7 of the half depth away, so this point lies
  // within all five faces.
  const glm::vec3 inside = base + glm::vec3(0, s.y * 0.3f, 0);
  polygon({a, b, rb, ra}, inside);
  polygon({d, c, rb, ra}, inside);
  polygon({a, d, ra}, inside);
  polygon({b, c, rb}, inside);
  polygon({a, b, c, d}, inside);
}

// Without the half step used for prisms, the first corner lies exactly at +X, so the disc reaches
// its full radiusX there.
void MeshBuilder::disc(glm::vec3 centre, float rx, float rz, int sides) {
  std::vector<glm::vec3> ring;
  for (int i = 0; i < std::max(sides, 3); ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(std::max(sides, 3));
    ring.push_back(centre + glm::vec3(rx * std::cos(a), 0, rz * std::sin(a)));
  }
  facing(ring, {0, 1, 0});
}

}  // namespace models
