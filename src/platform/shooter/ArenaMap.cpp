/*
 * Derives cover spots and walking routes from an arena's colliders and answers the fighters'
 * questions about them. Two caches stand behind the queries, the spot list with its parallel
 * holder list and the walking grid, each built on first use and kept. Choosing a spot sorts out
 * candidates by distance and side first, then spends rays on the nearest few, with a grid path
 * where the straight walk is blocked. A choice reserves nothing: the caller takes the returned
 * index and later releases it with the same holder pointer.
 */
#include "platform/shooter/ArenaMap.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

namespace {

// Room for a body (a sphere at chest height, the width of a shoulder).
bool roomAt(const PhysicsWorld& world, glm::vec3 at) {
  // The sphere spans heights 0.6 to 1.2, so the floor itself does not count as an obstacle.
  return world.overlapSphere(at + glm::vec3(0, 0.9f, 0), 0.3f, kSolidLayers).empty();
}

}  // namespace

bool lineClear(const PhysicsWorld& world, glm::vec3 a, glm::vec3 b, LayerMask mask) {
  const glm::vec3 d = b - a;
  const float length = glm::length(d);
  // Dividing by a length near zero would give the ray no usable direction, so coinciding points
  // count as clear.
  if (length < 1e-4f) return true;
  RaycastHit hit;
  return !world.raycast(Ray{a, d / length}, hit, length, mask);
}

bool walkClear(const PhysicsWorld& world, glm::vec3 a, glm::vec3 b, LayerMask mask) {
  // Height differences are dropped: all four rays run level, measured from the ground height of a.
  glm::vec3 d = flat(b - a);
  const float length = glm::length(d);
  if (length < 1e-3f) return true;
  d /= length;
  const glm::vec3 side = glm::cross(kUp, d) * 0.35f;
  const glm::vec3 knee(0, 0.4f, 0), chest(0, 1.1f, 0);
  const glm::vec3 to = a + d * length;
  return lineClear(world, a + knee, to + knee, mask) && lineClear(world, a + chest, to + chest, mask) &&
         lineClear(world, a + knee + side, to + knee + side, mask) &&
         lineClear(world, a + knee - side, to + knee - side, mask);
}

void ArenaMap::start() {
  spots();
  grid();
}

NavGrid& ArenaMap::grid() {
  if (!gridBuilt_) {
    gridBuilt_ = true;
    grid_.build(PhysicsWorld::of(engine()), walkerClearance);
  }
  return grid_;
}

std::vector<glm::vec2> ArenaMap::path(glm::vec3 from, glm::vec3 to) {
  return grid().path({from.x, from.z}, {to.x, to.z}, pathBudget);
}

std::optional<float> ArenaMap::pathLength(glm::vec3 from, glm::vec3 to) {
  // Corners (3, 0) and (3, 4) from a start at (0, 0) give 3 + 4 = 7.
  const std::vector<glm::vec2> corners = path(from, to);
  if (corners.empty()) return std::nullopt;
  float length = 0.0f;
  glm::vec2 at(from.x, from.z);
  for (const glm::vec2 c : corners) {
    length += glm::length(c - at);
    at = c;
  }
  return length;
}

const std::vector<CoverSpot>& ArenaMap::spots() {
  // A flag is tested rather than an empty list, so an arena without usable boxes is not scanned at
  // every call.
  if (!built_) build();
  return spots_;
}

void ArenaMap::build() {
  built_ = true;
  spots_.clear();
  const PhysicsWorld& world = PhysicsWorld::of(engine());
  std::vector<BoxCollider*> boxes;
  object().getAllInChildren<BoxCollider>(boxes);
  auto add = [&](CoverSpot s) {
    if (!roomAt(world, s.at) || (!s.low && !roomAt(world, s.peek))) return;
    spots_.push_back(s);
  };
  for (const BoxCollider* box : boxes) {
    // Spots are computed once, so a box that can move would leave its spots behind.
    if (!box->isActiveAndEnabled() || box->isTrigger || box->hasBody()) continue;
    const WorldShape& shape = box->worldShape();
    // A box turned by quarter turns may stand on any side, so its upright axis is searched for;
    // 0.98 allows about 11 degrees of tilt.
    int vertical = -1;
    for (int i = 0; i < 3; ++i)
      if (std::abs(glm::dot(shape.axes[i], kUp)) > 0.98f) vertical = i;
    if (vertical < 0) continue;  // a tipped block: no dependable faces
    const float bottom = shape.center.y - shape.halfExtents[vertical];
    const float height = shape.center.y + shape.halfExtents[vertical] - groundHeight;
    if (bottom > groundHeight + 0.3f || height < lowest) continue;
    const bool low = height < tallFrom;
    const int h1 = (vertical + 1) % 3, h2 = (vertical + 2) % 3;
    const glm::vec3 base(shape.center.x, groundHeight, shape.center.z);
    for (const auto& [across, along] : {std::pair{h1, h2}, std::pair{h2, h1}}) {
      const glm::vec3 tangent = glm::normalize(flat(shape.axes[along]));
      const float length = shape.halfExtents[along];
      for (const float sign : {1.0f, -1.0f}) {
        const glm::vec3 normal = glm::normalize(flat(shape.axes[across])) * sign;
        const glm::vec3 face = base + normal * (shape.halfExtents[across] + clearance);
        if (low) {
          // A face 4 long at spacing 1.6 gives two spots, at -1 and 1 from its middle.
          const int count = std::max(1, static_cast<int>(2.0f * length / spacing));
          for (int k = 0; k < count; ++k) {
            const float s = -length + (static_cast<float>(k) + 0.5f) * 2.0f * length / static_cast<float>(count);
            const glm::vec3 at = face + tangent * s;
            add({at, at, -normal, true});
          }
        } else if (length >= 0.9f) {
          // With a half length of 2 the body stands 1.55 from the middle and peeks at 2.6, which
          // is 0.6 past the corner.
          for (const float end : {1.0f, -1.0f}) {
            const glm::vec3 at = face + tangent * (end * (length - 0.45f));
            add({at, at + tangent * (end * 1.05f), -normal, false});
          }
        }
      }
    }
  }
  holders_.assign(spots_.size(), nullptr);
}

bool ArenaMap::hides(std::size_t i, glm::vec3 eye) {
  const CoverSpot& s = spots().at(i);
  const PhysicsWorld& world = PhysicsWorld::of(engine());
  const float top = s.low ? lowHidden : tallHidden;
  for (const float h : {top, top * 0.55f})
    if (lineClear(world, eye, s.at + glm::vec3(0, h, 0))) return false;
  return true;
}

bool ArenaMap::firesAt(std::size_t i, glm::vec3 eye) {
  const CoverSpot& s = spots().at(i);
  return lineClear(PhysicsWorld::of(engine()), s.peek + glm::vec3(0, 1.5f, 0), eye);
}

std::optional<std::size_t> ArenaMap::choose(const CoverQuery& q) {
  const std::vector<CoverSpot>& all = spots();
  struct Candidate {
    std::size_t index;
    float travel;
  };
  std::vector<Candidate> near;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const CoverSpot& s = all[i];
    if (holders_[i] && holders_[i] != q.holder) continue;
    const float travel = glm::length(flat(s.at - q.from));
    const glm::vec3 toThreat = flat(q.threat - s.at);
    if (travel > q.searchRadius || glm::length(toThreat) < q.keepAway) continue;
    if (q.nearerThan && glm::length(toThreat) > *q.nearerThan) continue;
    if (glm::dot(s.toward, toThreat) <= 0.0f) continue;  // the block is not between it and the threat
    near.push_back({i, travel});
  }
  // Stable, so that equally near spots keep their list order and the choice is repeatable.
  std::stable_sort(near.begin(), near.end(), [](const Candidate& a, const Candidate& b) { return a.travel < b.travel; });
  const PhysicsWorld& world = PhysicsWorld::of(engine());
  std::optional<std::size_t> best;
  float bestScore = 0.0f;
  int tested = 0;
  for (const Candidate& c : near) {
    // Candidates that fail also count, which bounds the rays spent on one choice.
    if (tested++ >= candidates) break;
    if (!hides(c.index, q.threat)) continue;
    const bool fire = firesAt(c.index, q.threat);
    if (q.mustFire && !fire) continue;
    const std::optional<float> way =
        walkClear(world, q.from, all[c.index].at) ? std::optional<float>(c.travel) : pathLength(q.from, all[c.index].at);
    if (!way || *way > std::max(2.0f, c.travel * q.detour)) continue;
    // The lowest score wins: a spot without a shot at 5 scores 13 and loses to one with a shot at
    // 10.
    float score = *way + (fire ? 0.0f : 8.0f);
    if (q.advance) score = 0.4f * *way + 0.8f * glm::length(flat(q.threat - all[c.index].at)) + (fire ? 0.0f : 8.0f);
    if (!best || score < bestScore) {
      best = c.index;
      bestScore = score;
    }
  }
  return best;
}

void ArenaMap::take(std::size_t spot, const void* holder) {
  spots();
  // Releasing first keeps each holder to one spot at most.
  release(holder);
  if (spot < holders_.size()) holders_[spot] = holder;
}

void ArenaMap::release(const void* holder) {
  for (const void*& h : holders_)
    if (h == holder) h = nullptr;
}

}  // namespace eng
