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
// heuristic, and rotations on the way back up keep the total surface of the
// tree's boxes small, as in the usual dynamic trees of physics engines.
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

  Collider* collider(int leaf) const { return links_[static_cast<std::size_t>(leaf)].collider; }
  const Aabb& fatBox(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].box; }
  int height() const { return root_ == kNone ? 0 : links_[static_cast<std::size_t>(root_)].height; }

  // visit(Collider*) for every leaf whose fat box overlaps `box`.
  template <class Visit>
  void query(const Aabb& box, Visit&& visit) const;
  // visit(Collider*, float clip) -> float for every leaf whose fat box the ray
  // enters within `clip`, nearer boxes first; visit returns the new clip (the
  // nearest hit so far), and boxes the ray enters beyond it are not looked at.
  template <class Visit>
  void raycast(const Ray& ray, float maxDistance, Visit&& visit) const;

 private:
  // What the walks read, kept small so that more of the tree stays in the cache.
  struct Node {
    Aabb box;
    int child1 = kNone;  // kNone for a leaf
    int child2 = kNone;
    bool leaf() const { return child1 == kNone; }
  };
  // What only changes to the tree read.
  struct Link {
    Collider* collider = nullptr;  // leaves only
    int parent = kNone;            // or the next free node
    int height = 0;                // 0 for a leaf, -1 for a free node
  };

  // A small stack for the walks, on the call stack unless the tree is very deep.
  template <class T>
  class Stack {
   public:
    void push(T item) {
      if (size_ < fixed_.size()) {
        fixed_[size_++] = item;
      } else {
        spill_.push_back(item);
      }
    }
    bool empty() const { return size_ == 0 && spill_.empty(); }
    T pop() {
      if (!spill_.empty()) {
        const T item = spill_.back();
        spill_.pop_back();
        return item;
      }
      return fixed_[--size_];
    }

   private:
    std::array<T, 64> fixed_;  // left uninitialised: only pushed entries are read
    std::size_t size_ = 0;
    std::vector<T> spill_;
  };

  Node& node(int id) { return nodes_[static_cast<std::size_t>(id)]; }
  const Node& node(int id) const { return nodes_[static_cast<std::size_t>(id)]; }
  Link& link(int id) { return links_[static_cast<std::size_t>(id)]; }
  int allocate();
  void release(int id);
  void insertLeaf(int leaf);
  void removeLeaf(int leaf);
  // Boxes and heights from `from` up to the root, rotating on the way after an insertion.
  void refit(int from, bool rotating);
  void rotate(int a);

  std::vector<Node> nodes_;
  std::vector<Link> links_;  // beside nodes_, by the same id
  int root_ = kNone;
  int free_ = kNone;
};

// Where a ray enters the box (0 when it starts inside), or a negative number
// when it misses it within maxDistance; `inverse` is 1 / direction per axis
// (infinite along an axis the ray does not move on).
inline float rayEntry(const Aabb& box, const Ray& ray, glm::vec3 inverse, float maxDistance) {
  float tmin = 0, tmax = maxDistance;
  for (int i = 0; i < 3; ++i) {
    const float o = ray.origin[i];
    if (std::isinf(inverse[i])) {
      if (o < box.min[i] || o > box.max[i]) return -1.0f;
      continue;
    }
    float t1 = (box.min[i] - o) * inverse[i], t2 = (box.max[i] - o) * inverse[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return -1.0f;
  }
  return tmin;
}

template <class Visit>
void AabbTree::query(const Aabb& box, Visit&& visit) const {
  if (root_ == kNone) return;
  Stack<int> stack;
  stack.push(root_);
  while (!stack.empty()) {
    const int id = stack.pop();
    const Node& n = node(id);
    if (!n.box.overlaps(box)) continue;
    if (n.leaf()) {
      visit(links_[static_cast<std::size_t>(id)].collider);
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
  const float rootEntry = rayEntry(node(root_).box, ray, inverse, clip);
  if (rootEntry < 0) return;
  struct Item {
    int id;
    float entry;
  };
  Stack<Item> stack;
  stack.push({root_, rootEntry});
  while (!stack.empty()) {
    const Item item = stack.pop();
    if (item.entry > clip) continue;  // a nearer hit was found since it was pushed
    const Node& n = node(item.id);
    if (n.leaf()) {
      clip = visit(links_[static_cast<std::size_t>(item.id)].collider, clip);
      continue;
    }
    // The nearer child is looked at first, so that its hits cut the farther one short.
    const float e1 = rayEntry(node(n.child1).box, ray, inverse, clip);
    const float e2 = rayEntry(node(n.child2).box, ray, inverse, clip);
    const Item first{n.child1, e1}, second{n.child2, e2};
    const bool oneFirst = e2 < 0 || (e1 >= 0 && e1 <= e2);
    const Item& near = oneFirst ? first : second;
    const Item& far = oneFirst ? second : first;
    if (far.entry >= 0) stack.push(far);
    if (near.entry >= 0) stack.push(near);
  }
}

}  // namespace eng
