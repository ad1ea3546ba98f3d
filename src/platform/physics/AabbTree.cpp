/*
 * Changes the tree while keeping the boxes and heights above each leaf right. Nodes sit in two
 * parallel arrays and name each other by index, and released slots are chained for reuse. An inner
 * node has exactly two children, so linking a leaf takes one slot for a new parent and unlinking
 * it gives one back, except when the leaf is alone in the tree. Both then refit the ancestors, and
 * only insertion rotates them.
 */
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

// The slot released last is reused first. Only an empty free list grows the arrays, and growth may
// reallocate them, so a reference from node() or link() must not be kept across this call.
int AabbTree::allocate() {
  if (free_ == kNone) {
    nodes_.emplace_back();
    links_.emplace_back();
    return static_cast<int>(nodes_.size()) - 1;
  }
  const int id = free_;
  free_ = link(id).parent;
  node(id) = Node{};
  link(id) = Link{};
  return id;
}

void AabbTree::release(int id) {
  node(id) = Node{};
  // The parent field carries the chain of free slots, so the old head must be stored here before
  // free_ is overwritten.
  link(id) = Link{nullptr, free_, -1};
  free_ = id;
}

int AabbTree::insert(const Aabb& box, Collider* collider) {
  const int leaf = allocate();
  node(leaf).box = grown(box, kMargin);
  link(leaf).collider = collider;
  insertLeaf(leaf);
  return leaf;
}

void AabbTree::remove(int leaf) {
  removeLeaf(leaf);
  release(leaf);
}

bool AabbTree::move(int leaf, const Aabb& box, glm::vec3 displacement) {
  Aabb fat = grown(box, kMargin);
  // With a displacement of 0.5 on x the lead is 2, so a box from 0 to 1 becomes -0.1 to 3.1 on
  // that axis.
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
  // This releases the parent's slot but not the leaf's, so the id the caller holds survives the
  // reinsertion.
  removeLeaf(leaf);
  node(leaf).box = fat;
  insertLeaf(leaf);
  return true;
}

void AabbTree::clear() {
  nodes_.clear();
  links_.clear();
  root_ = kNone;
  free_ = kNone;
}

void AabbTree::insertLeaf(int leaf) {
  if (root_ == kNone) {
    root_ = leaf;
    link(leaf).parent = kNone;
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
    // Pairing here adds a parent with the combined area, while going down widens this node, a
    // growth charged to either child as inherited. With areas of 10 here and 12 combined, cost is
    // 24 and inherited 4; a leaf child whose union is 8 then costs 12, so the walk goes down.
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
  const int oldParent = link(sibling).parent;
  const int newParent = allocate();
  link(newParent).parent = oldParent;
  link(newParent).height = link(sibling).height + 1;
  node(newParent).box = unite(box, node(sibling).box);
  node(newParent).child1 = sibling;
  node(newParent).child2 = leaf;
  link(sibling).parent = newParent;
  link(leaf).parent = newParent;
  if (oldParent == kNone) {
    root_ = newParent;
  } else if (node(oldParent).child1 == sibling) {
    node(oldParent).child1 = newParent;
  } else {
    node(oldParent).child2 = newParent;
  }
  refit(link(leaf).parent, true);
}

// The sibling moves up into the parent's place, so no inner node is left with one child. The
// leaf's own slot stays allocated, for the caller to release or insert again.
void AabbTree::removeLeaf(int leaf) {
  if (leaf == root_) {
    root_ = kNone;
    return;
  }
  const int parent = link(leaf).parent;
  const int grandParent = link(parent).parent;
  const int sibling = node(parent).child1 == leaf ? node(parent).child2 : node(parent).child1;
  if (grandParent == kNone) {
    root_ = sibling;
    link(sibling).parent = kNone;
    release(parent);
    return;
  }
  if (node(grandParent).child1 == parent) {
    node(grandParent).child1 = sibling;
  } else {
    node(grandParent).child2 = sibling;
  }
  link(sibling).parent = grandParent;
  release(parent);
  refit(grandParent, false);
}

void AabbTree::refit(int from, bool rotating) {
  // Each step reads the stored boxes and heights of both children, so the walk must go upwards. A
  // rotation may change this node's height, which the next step then picks up.
  for (int index = from; index != kNone; index = link(index).parent) {
    Node& n = node(index);
    n.box = unite(node(n.child1).box, node(n.child2).box);
    link(index).height = 1 + std::max(link(n.child1).height, link(n.child2).height);
    if (rotating) rotate(index);
  }
}

// Swaps a child of `a` with a grandchild on the other side when that makes
// the children's boxes smaller in total: the tree keeps its surface small as
// colliders come, go and move, and a huge box (the ground) stays high up
// instead of widening many small subtrees. `a`'s own box does not change.
void AabbTree::rotate(int a) {
  if (link(a).height < 2) return;
  const int b = node(a).child1, c = node(a).child2;
  const float areaB = node(b).leaf() ? 0.0f : area(node(b).box);
  const float areaC = node(c).leaf() ? 0.0f : area(node(c).box);
  float best = areaB + areaC;
  // A swap: `child` (a child of a) trades places with `grandchild` (a child of `other`).
  struct Swap {
    int child = kNone, other = kNone, grandchild = kNone, stays = kNone;
    Aabb box;  // other's box after the swap
  } chosen;
  auto consider = [&](int child, int other, float otherKeeps) {
    if (node(other).leaf()) return;
    for (const int g : {node(other).child1, node(other).child2}) {
      const int stays = g == node(other).child1 ? node(other).child2 : node(other).child1;
      const Aabb box = unite(node(child).box, node(stays).box);
      // The child that moves keeps its area and only the other side's box is rebuilt. With areas 6
      // and 20 the total to beat is 26; a swap that shrinks the 20 to 12 costs 18 and wins. Ties
      // leave the tree alone.
      const float cost = otherKeeps + area(box);
      if (cost < best) {
        best = cost;
        chosen = Swap{child, other, g, stays, box};
      }
    }
  };
  consider(b, c, areaB);
  consider(c, b, areaC);
  if (chosen.child == kNone) return;

  Node& A = node(a);
  Node& O = node(chosen.other);
  (A.child1 == chosen.child ? A.child1 : A.child2) = chosen.grandchild;
  (O.child1 == chosen.grandchild ? O.child1 : O.child2) = chosen.child;
  link(chosen.grandchild).parent = a;
  link(chosen.child).parent = chosen.other;
  O.box = chosen.box;
  // The other node's height comes first, because the height of a is worked out from it.
  link(chosen.other).height = 1 + std::max(link(chosen.child).height, link(chosen.stays).height);
  link(a).height = 1 + std::max(link(chosen.other).height, link(chosen.grandchild).height);
}

}  // namespace eng
