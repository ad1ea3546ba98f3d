// The walking grid: which ground cells a walker fits on, and the shortest
// way between two points around the arena's walls and blocks.
#include "platform/physics/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

namespace {

constexpr int kMaxCells = 600;      // per side: 300 units at half a unit a cell
constexpr float kStepHeight = 0.25f;  // lower than this is walked over
constexpr float kHeadroom = 1.9f;     // higher than this is walked under

// What stands in a walker's way: solid scenery that does not move by itself.
bool blocksWalking(const Collider& c) {
  if (c.isTrigger || c.hasBody()) return false;
  const int layer = c.object().layer();
  if (layer == layers::Enemy || layer == layers::Player || layer == layers::Projectile) return false;
  return true;
}

}  // namespace

// Works in two passes over the same colliders: the first finds the ground rectangle they cover,
// the second marks the cells too close to one of them. Width and depth are zeroed first, so a
// world with nothing in the way leaves the grid empty, which walkable() and clearLine() take as
// open ground everywhere.
void NavGrid::build(const PhysicsWorld& world, float clearance) {
  width_ = depth_ = 0;
  blocked_.clear();
  // Inside-out limits, so the first collider replaces both; if none does, lo.x stays above hi.x
  // and the build stops there.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const Collider* c : world.colliders()) {
    if (!blocksWalking(*c)) continue;
    const Aabb& b = c->worldShape().bounds;
    lo = glm::min(lo, glm::vec2(b.min.x, b.min.z));
    hi = glm::max(hi, glm::vec2(b.max.x, b.max.z));
  }
  if (lo.x > hi.x) return;
  // The floor plus one unit leaves a free rim to walk round the outermost walls. With lo.x = -3.2
  // and hi.x = 3.2 the origin is -5, and ceil(8.2 / 0.5) + 2 gives 19 cells, reaching x = 4.5.
  origin_ = glm::floor(lo) - glm::vec2(1.0f);
  width_ = std::min(kMaxCells, static_cast<int>(std::ceil((hi.x - origin_.x) / kCell)) + 2);
  depth_ = std::min(kMaxCells, static_cast<int>(std::ceil((hi.y - origin_.y) / kCell)) + 2);
  blocked_.assign(static_cast<std::size_t>(width_) * depth_, 0);
  for (const Collider* c : world.colliders()) {
    if (!blocksWalking(*c)) continue;
    const WorldShape& shape = c->worldShape();
    const Aabb& b = shape.bounds;
    // Heights are absolute, so the ground is taken to lie at y = 0.
    if (b.max.y < kStepHeight || b.min.y > kHeadroom) continue;
    // The height at which the shape is probed, kept within its own bounds: a block from 0 to 0.5
    // is probed at 0.5, a beam from 1.5 to 3 at 1.5. Probing above or below the shape could pick a
    // nearest point that misjudges the sideways gap.
    const float y = std::clamp(1.0f, b.min.y, b.max.y);
    const glm::ivec2 from = cellOf({b.min.x - clearance, b.min.z - clearance});
    const glm::ivec2 to = cellOf({b.max.x + clearance, b.max.z + clearance});
    for (int z = std::max(0, from.y); z <= std::min(depth_ - 1, to.y); ++z) {
      for (int x = std::max(0, from.x); x <= std::min(width_ - 1, to.x); ++x) {
        const glm::vec2 p = centreOf({x, z});
        const glm::vec3 q = shape.closestPoint({p.x, y, p.y});
        // closestPoint() returns the probe itself when it is inside, so the gap is zero and the
        // cell is marked. Only the cell's centre is measured, on the ground plane.
        if (glm::length(glm::vec2(q.x, q.z) - p) <= clearance) blocked_[index(x, z)] = 1;
      }
    }
  }
}

// Floors instead of truncating, so a point just below the origin lands in cell -1 and not in cell
// 0. The result may lie outside the grid; callers clip it or ask cellFree().
glm::ivec2 NavGrid::cellOf(glm::vec2 p) const {
  return {static_cast<int>(std::floor((p.x - origin_.x) / kCell)), static_cast<int>(std::floor((p.y - origin_.y) / kCell))};
}

glm::vec2 NavGrid::centreOf(glm::ivec2 c) const {
  return origin_ + (glm::vec2(c) + glm::vec2(0.5f)) * kCell;
}

// The range checks come before the lookup, so outside cells count as not free and are not read.
bool NavGrid::cellFree(int x, int z) const {
  return x >= 0 && z >= 0 && x < width_ && z < depth_ && !blocked_[index(x, z)];
}

bool NavGrid::walkable(glm::vec2 p) const {
  if (empty()) return true;
  const glm::ivec2 c = cellOf(p);
  return cellFree(c.x, c.y);
}

bool NavGrid::clearLine(glm::vec2 a, glm::vec2 b) const {
  if (empty()) return true;
  const float length = glm::length(b - a);
  // Samples lie at most a quarter unit apart, both ends included: 3 units make 12 steps and 13
  // samples. At least one step keeps the division valid when a equals b.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / (kCell * 0.5f))));
  for (int i = 0; i <= steps; ++i) {
    if (!walkable(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)))) return false;
  }
  return true;
}

std::optional<glm::ivec2> NavGrid::nearestFree(glm::ivec2 c, int radius) const {
  if (cellFree(c.x, c.y)) return c;
  // Rings of growing size; within a ring the first free cell in scan order wins.
  for (int r = 1; r <= radius; ++r) {
    std::optional<glm::ivec2> best;
    float bestDistance = 1e9f;
    for (int dz = -r; dz <= r; ++dz) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dz)) != r || !cellFree(c.x + dx, c.y + dz)) continue;
        const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dz));
        // Strictly less, so ties keep the earlier cell. In ring 2, (0, -2) at distance 2 beats the
        // corner (-2, -2) at 2.83, though the corner is scanned first.
        if (d < bestDistance) {
          bestDistance = d;
          best = glm::ivec2(c.x + dx, c.y + dz);
        }
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

// Tries the straight line first, then searches from cell to cell and straightens the result. The
// scratch arrays are shared by all calls on this grid, so two plans must not run on it at once.
std::vector<glm::vec2> NavGrid::path(glm::vec2 from, glm::vec2 to, int budget) const {
  if (empty() || (walkable(to) && clearLine(from, to))) return {to};
  // Either end may sit in a marked cell, such as a walker pressed against a wall; the start may
  // shift by up to 6 cells each way, the goal by up to 12.
  const std::optional<glm::ivec2> start = nearestFree(cellOf(from), 6);
  const std::optional<glm::ivec2> goal = nearestFree(cellOf(to), 12);
  if (!start || !goal) return {};

  const std::size_t cells = blocked_.size();
  if (cost_.size() != cells) {
    cost_.assign(cells, 0.0f);
    from_.assign(cells, -1);
    stamp_.assign(cells, 0);
  }
  // A new number makes the entries of earlier searches stale without clearing the arrays. Stamps
  // start at 0, so the first search uses 1.
  ++search_;
  struct Open {
    float estimate;
    int cell;
    // With std::greater the queue yields the lowest estimate first; equal estimates go to the
    // lower cell index, so plans repeat exactly.
    bool operator>(const Open& o) const { return estimate > o.estimate || (estimate == o.estimate && cell > o.cell); }
  };
  // The cost on an open grid: 5 cells across and 2 along is 2 diagonals and 3 straight steps, 5 +
  // 0.414 * 2 = 5.83. It does not exceed the real cost, so the goal is reached by a shortest way
  // when it is first taken out.
  auto heuristic = [&](int cell) {
    const float dx = std::abs(static_cast<float>(cell % width_ - goal->x));
    const float dz = std::abs(static_cast<float>(cell / width_ - goal->y));
    return std::max(dx, dz) + (std::sqrt(2.0f) - 1.0f) * std::min(dx, dz);
  };
  std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
  const int startCell = index(start->x, start->y);
  const int goalCell = index(goal->x, goal->y);
  stamp_[startCell] = search_;
  cost_[startCell] = 0.0f;
  from_[startCell] = -1;
  open.push({heuristic(startCell), startCell});
  bool found = false;
  int looked = 0;
  while (!open.empty()) {
    const Open top = open.top();
    open.pop();
    // Stale entries count towards the budget too; zero or less means no limit.
    if (budget > 0 && ++looked > budget) break;
    if (top.cell == goalCell) {
      found = true;
      break;
    }
    const int x = top.cell % width_, z = top.cell / width_;
    const float here = cost_[top.cell];
    // A cheaper way to a cell pushes a second entry and leaves the first queued. The small
    // tolerance keeps rounding in the subtraction from discarding a current entry.
    if (top.estimate - heuristic(top.cell) > here + 1e-4f) continue;  // a stale entry
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dz == 0) || !cellFree(x + dx, z + dz)) continue;
        // A diagonal needs both cells beside it free, or the walker would clip a corner.
        if (dx != 0 && dz != 0 && (!cellFree(x + dx, z) || !cellFree(x, z + dz))) continue;
        const int next = index(x + dx, z + dz);
        const float step = (dx != 0 && dz != 0) ? std::sqrt(2.0f) : 1.0f;
        if (stamp_[next] == search_ && cost_[next] <= here + step) continue;
        stamp_[next] = search_;
        cost_[next] = here + step;
        from_[next] = top.cell;
        open.push({here + step + heuristic(next), next});
      }
    }
  }
  if (!found) return {};

  std::vector<glm::vec2> cellsOnWay;
  for (int c = goalCell; c != -1; c = from_[c]) cellsOnWay.push_back(centreOf({c % width_, c / width_}));
  std::reverse(cellsOnWay.begin(), cellsOnWay.end());
  // Ends on the exact target if its own cell was free, otherwise on the centre of the cell that
  // stands in for it.
  if (cellOf(to) == *goal) cellsOnWay.back() = to;

  // Pulled tight: from each corner, on along the cells while a straight line still clears.
  std::vector<glm::vec2> corners;
  glm::vec2 at = from;
  std::size_t i = 0;
  // Each round takes at least cell i, even when it is not in clear view, so the loop ends. That
  // happens when `from` lies in a marked cell: the first corner is then the start cell's centre.
  while (i < cellsOnWay.size()) {
    std::size_t far = i;
    while (far + 1 < cellsOnWay.size() && clearLine(at, cellsOnWay[far + 1])) ++far;
    at = cellsOnWay[far];
    corners.push_back(at);
    i = far + 1;
  }
  return corners;
}

}  // namespace eng
