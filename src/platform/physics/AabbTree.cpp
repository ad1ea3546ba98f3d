#include "platform/physics/AabbTree.h"

#include <algorithm>
#include <utility>

#include <glm/common.hpp>

namespace eng {

namespace {

Aabb unite(const Aabb& a, const Aabb& b) { return Aabb{glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

float area(const Aabb& b) {
  const glm::vec3 d = b.max - b.min;
  return 2.0f * (d.x * d.y + d.y * d.z + d.z * d.x);
}

bool contains(const Aabb& outer, const Aabb& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
         inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
}

Aabb grown(const Aabb& b, float by) { return Aabb{b.min - glm::vec3(by), b.max + glm::vec3(by)}; }

}  // namespace

int AabbTree::allocate() {
  if (free_ == kNone) {
    nodes_.emplace_back();
    return static_cast<int>(nodes_.size()) - 1;
  }
  const int id = free_;
  free_ = node(id).parent;
  node(id) = Node{};
  return id;
}

void AabbTree::release(int id) {
  Node& n = node(id);
  n = Node{};
  n.height = -1;
  n.parent = free_;
  free_ = id;
}

int AabbTree::insert(const Aabb& box, Collider* collider) {
  const int leaf = allocate();
  node(leaf).box = grown(box, kMargin);
  node(leaf).collider = collider;
  insertLeaf(leaf);
  return leaf;
}

void AabbTree::remove(int leaf) {
  removeLeaf(leaf);
  release(leaf);
}

bool AabbTree::move(int leaf, const Aabb& box, glm::vec3 displacement) {
  Aabb fat = grown(box, kMargin);
  const glm::vec3 lead = displacement * kMotionStretch;
  for (int i = 0; i < 3; ++i) {
    if (lead[i] < 0) {
      fat.min[i] += lead[i];
    } else {
      fat.max[i] += lead[i];
    }
  }
  const Aabb& stored = node(leaf).box;
  // Still inside, and not left much too large by an earlier fast motion.
  if (contains(stored, box) && contains(grown(fat, 4.0f * kMargin), stored)) return false;
  removeLeaf(leaf);
  node(leaf).box = fat;
  insertLeaf(leaf);
  return true;
}

void AabbTree::clear() {
  nodes_.clear();
  root_ = kNone;
  free_ = kNone;
}

void AabbTree::insertLeaf(int leaf) {
  if (root_ == kNone) {
    root_ = leaf;
    node(leaf).parent = kNone;
    return;
  }
  // The sibling that makes the tree's total surface least: descend while
  // going down is cheaper than pairing with the node here.
  const Aabb box = node(leaf).box;
  int index = root_;
  while (!node(index).leaf()) {
    const Node& n = node(index);
    const float here = area(n.box);
    const float combined = area(unite(n.box, box));
    const float cost = 2.0f * combined;
    const float inherited = 2.0f * (combined - here);
    auto descendCost = [&](int child) {
      const Node& c = node(child);
      const float grownArea = area(unite(c.box, box));
      return (c.leaf() ? grownArea : grownArea - area(c.box)) + inherited;
    };
    const float cost1 = descendCost(n.child1);
    const float cost2 = descendCost(n.child2);
    if (cost < cost1 && cost < cost2) break;
    index = cost1 < cost2 ? n.child1 : n.child2;
  }

  const int sibling = index;
  const int oldParent = node(sibling).parent;
  const int newParent = allocate();
  node(newParent).parent = oldParent;
  node(newParent).box = unite(box, node(sibling).box);
  node(newParent).height = node(sibling).height + 1;
  node(newParent).child1 = sibling;
  node(newParent).child2 = leaf;
  node(sibling).parent = newParent;
  node(leaf).parent = newParent;
  if (oldParent == kNone) {
    root_ = newParent;
  } else if (node(oldParent).child1 == sibling) {
    node(oldParent).child1 = newParent;
  } else {
    node(oldParent).child2 = newParent;
  }
  refit(node(leaf).parent);
}

void AabbTree::removeLeaf(int leaf) {
  if (leaf == root_) {
    root_ = kNone;
    return;
  }
  const int parent = node(leaf).parent;
  const int grandParent = node(parent).parent;
  const int sibling = node(parent).child1 == leaf ? node(parent).child2 : node(parent).child1;
  if (grandParent == kNone) {
    root_ = sibling;
    node(sibling).parent = kNone;
    release(parent);
    return;
  }
  if (node(grandParent).child1 == parent) {
    node(grandParent).child1 = sibling;
  } else {
    node(grandParent).child2 = sibling;
  }
  node(sibling).parent = grandParent;
  release(parent);
  refit(grandParent);
}

void AabbTree::refit(int from) {
  for (int index = from; index != kNone; index = node(index).parent) {
    index = balance(index);
    Node& n = node(index);
    n.height = 1 + std::max(node(n.child1).height, node(n.child2).height);
    n.box = unite(node(n.child1).box, node(n.child2).box);
  }
}

// Rotates the subtree under `a` when one child is more than one level taller
// than the other; returns the subtree's new root.
int AabbTree::balance(int a) {
  Node& A = node(a);
  if (A.leaf() || A.height < 2) return a;
  const int b = A.child1, c = A.child2;
  const int lean = node(c).height - node(b).height;

  // Lifts `up` (a child of `a`) over `a`; `stay` is a's other child.
  auto rotate = [&](int up, int stay) {
    Node& U = node(up);
    const int f = U.child1, g = U.child2;
    U.child1 = a;
    U.parent = A.parent;
    A.parent = up;
    if (U.parent == kNone) {
      root_ = up;
    } else if (node(U.parent).child1 == a) {
      node(U.parent).child1 = up;
    } else {
      node(U.parent).child2 = up;
    }
    // The taller grandchild stays with `up`, the other goes to `a`.
    const bool fTaller = node(f).height > node(g).height;
    const int keep = fTaller ? f : g, give = fTaller ? g : f;
    U.child2 = keep;
    if (A.child1 == up) {
      A.child1 = give;
    } else {
      A.child2 = give;
    }
    node(give).parent = a;
    A.box = unite(node(stay).box, node(give).box);
    A.height = 1 + std::max(node(stay).height, node(give).height);
    U.box = unite(A.box, node(keep).box);
    U.height = 1 + std::max(A.height, node(keep).height);
    return up;
  };
  if (lean > 1) return rotate(c, b);
  if (lean < -1) return rotate(b, c);
  return a;
}

}  // namespace eng
