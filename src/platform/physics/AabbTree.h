// The physics world's broad phase: a dynamic bounding-volume tree over the
// colliders' world boxes, so that a ray or a box meets only the colliders
// near it instead of all of them.
//
// A tree rather than a uniform grid because the scenes mix sizes over three
// orders of magnitude (a ground box hundreds of units wide, heads a fifth of
// a unit across), have no fixed bounds (planes fly far beyond the arena) and
// cast rays of unlimited length; a tree adapts to all of that without a cell
// size to tune, and a long ray is cut short by the nearest hit found so far.
//
// Each leaf holds a "fat" box: the collider's box grown by a margin, and
// stretched along the way it moves, so that a collider moving a little does
// not change the tree. Inserting picks the sibling by the surface-area
// heuristic and rotations keep the tree balanced, as in the usual dynamic
// tree of physics engines.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Visuals.h"
#include "platform/physics/Geometry.h"

namespace eng {

class Collider;

class AabbTree {
 public:
  static constexpr int kNone = -1;
  static constexpr float kMargin = 0.1f;         // how much a leaf's box is grown on every side
  static constexpr float kMotionStretch = 4.0f;  // how many steps of motion a leaf's box leads by

  // A leaf for `box`; the returned id stays the leaf's until it is removed.
  int insert(const Aabb& box, Collider* collider);
  void remove(int leaf);
  // The leaf's collider is now at `box`, having moved by `displacement`; the
  // tree changes only when the box has left the leaf's fat box (or that has
  // become much too large). Returns whether it changed.
  bool move(int leaf, const Aabb& box, glm::vec3 displacement);
  void clear();

  Collider* collider(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].collider; }
  const Aabb& fatBox(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].box; }
  int height() const { return root_ == kNone ? 0 : nodes_[static_cast<std::size_t>(root_)].height; }

  // visit(Collider*) for every leaf whose fat box overlaps `box`.
  template <class Visit>
  void query(const Aabb& box, Visit&& visit) const;
  // visit(Collider*, float clip) -> float for every leaf whose fat box the ray
  // enters within `clip`; visit returns the new clip (the nearest hit so far),
  // and nodes the ray enters beyond it are not looked at.
  template <class Visit>
  void raycast(const Ray& ray, float maxDistance, Visit&& visit) const;

 private:
  struct Node {
    Aabb box;
    Collider* collider = nullptr;  // leaves only
    int parent = kNone;            // or the next free node
    int child1 = kNone;
    int child2 = kNone;
    int height = 0;  // 0 for a leaf, -1 for a free node
    bool leaf() const { return child1 == kNone; }
  };

  // A small stack of node ids for the walks, on the call stack unless the tree is very deep.
  class Stack {
   public:
    void push(int id) {
      if (size_ < fixed_.size()) {
        fixed_[size_++] = id;
      } else {
        spill_.push_back(id);
      }
    }
    bool empty() const { return size_ == 0 && spill_.empty(); }
    int pop() {
      if (!spill_.empty()) {
        const int id = spill_.back();
        spill_.pop_back();
        return id;
      }
      return fixed_[--size_];
    }

   private:
    std::array<int, 64> fixed_{};
    std::size_t size_ = 0;
    std::vector<int> spill_;
  };

  Node& node(int id) { return nodes_[static_cast<std::size_t>(id)]; }
  const Node& node(int id) const { return nodes_[static_cast<std::size_t>(id)]; }
  int allocate();
  void release(int id);
  void insertLeaf(int leaf);
  void removeLeaf(int leaf);
  void refit(int from);  // heights and boxes from `from` up to the root, balancing on the way
  int balance(int a);

  std::vector<Node> nodes_;
  int root_ = kNone;
  int free_ = kNone;
};

// Whether a ray enters the box within maxDistance; `inverse` is 1 / direction
// per axis (infinite along an axis the ray does not move on).
inline bool rayEntersBox(const Aabb& box, const Ray& ray, glm::vec3 inverse, float maxDistance) {
  float tmin = 0, tmax = maxDistance;
  for (int i = 0; i < 3; ++i) {
    const float o = ray.origin[i];
    if (std::isinf(inverse[i])) {
      if (o < box.min[i] || o > box.max[i]) return false;
      continue;
    }
    float t1 = (box.min[i] - o) * inverse[i], t2 = (box.max[i] - o) * inverse[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  return true;
}

template <class Visit>
void AabbTree::query(const Aabb& box, Visit&& visit) const {
  if (root_ == kNone) return;
  Stack stack;
  stack.push(root_);
  while (!stack.empty()) {
    const Node& n = node(stack.pop());
    if (!n.box.overlaps(box)) continue;
    if (n.leaf()) {
      visit(n.collider);
    } else {
      stack.push(n.child2);
      stack.push(n.child1);
    }
  }
}

template <class Visit>
void AabbTree::raycast(const Ray& ray, float maxDistance, Visit&& visit) const {
  if (root_ == kNone) return;
  glm::vec3 inverse;
  for (int i = 0; i < 3; ++i)
    inverse[i] = std::abs(ray.direction[i]) < 1e-9f ? INFINITY : 1.0f / ray.direction[i];
  float clip = maxDistance;
  Stack stack;
  stack.push(root_);
  while (!stack.empty()) {
    const Node& n = node(stack.pop());
    if (!rayEntersBox(n.box, ray, inverse, clip)) continue;
    if (n.leaf()) {
      clip = visit(n.collider, clip);
    } else {
      stack.push(n.child2);
      stack.push(n.child1);
    }
  }
}

}  // namespace eng
