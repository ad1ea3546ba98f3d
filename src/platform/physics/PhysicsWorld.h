// The colliders of one engine and what is asked of them: rays with layer
// masks, overlap tests, and the trigger-enter and collision-enter events of
// each frame's physics step, worked out from the positions at the end of the
// last frame. Installed on an engine at first use.
//
// Queries meet only the colliders near them (a dynamic tree over their world
// boxes, see AabbTree.h, once there are enough colliders for it to pay) and
// answer in the order colliders were enabled, so runs repeat exactly; with
// the broad phase off, every query tests every collider and gives the same
// answers (for tests and benchmarks).
#pragma once

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Visuals.h"
#include "platform/physics/AabbTree.h"
#include "platform/physics/Collider.h"

namespace eng {

class Engine;
class GameObject;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  Ref<Collider> collider;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  GameObject* object() const;
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

class PhysicsWorld {
 public:
  // The world of `engine`, made and hooked into its physics step on first use.
  static PhysicsWorld& of(Engine& engine);
  explicit PhysicsWorld(Engine& engine) : engine_(engine) {}

  // The nearest collider the ray enters within maxDistance (of two at the
  // same distance, the one enabled first). Rays starting inside a collider do
  // not see that collider.
  bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteDistance,
               LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Every collider that overlaps the sphere, in the order they were enabled.
  std::vector<Ref<Collider>> overlapSphere(glm::vec3 center, float radius, LayerMask mask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Every collider whose world bounds overlap `box`, in the order they were
  // enabled (into `out`, which is cleared first).
  void collidersNear(const Aabb& box, std::vector<Collider*>& out) const;
  // Colliders on active objects, in the order they were enabled.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  // syncTransform() on every collider of `root` and its descendants: where
  // their objects are now, without waiting for the next step.
  static void syncTransforms(GameObject& root);

  // The physics step: every collider whose object moved since the last step
  // (or that was enabled since) is brought to where its object is; then every
  // pair with a body that began to overlap since the last step gets its enter
  // events: onTriggerEnter when either is a trigger, onCollisionEnter otherwise.
  void step();

  // Off: every query and the step test every collider, as a check of the
  // broad phase and the baseline of its benchmarks. On by default.
  void setBroadPhase(bool on);
  bool broadPhase() const { return broadPhase_; }
  // Whether queries walk the tree now (the broad phase is on and there are
  // enough colliders).
  bool usesTree() const { return treeBuilt_; }
  // The tree is built when this many colliders are enabled and dropped when
  // fewer than half as many are left: among a few colliders, looking at every
  // one is as quick as walking a tree and leaves no tree to keep up to date as
  // they move (measured: bench/physics_bench.cpp).
  static constexpr std::size_t kTreeFrom = 256;

 private:
  friend class Collider;
  void add(Collider& c);
  void remove(Collider& c);
  void moved(Collider& c, const Aabb& before);  // its world shape was just worked out again

  struct Contact {  // by the colliders' orders, body first
    std::uint64_t a;
    std::uint64_t b;
    auto operator<=>(const Contact&) const = default;
  };

  Engine& engine_;
  void buildTree();
  void dropTree();

  bool broadPhase_ = true;
  bool treeBuilt_ = false;
  AabbTree tree_;
  std::uint64_t nextOrder_ = 1;
  std::vector<Collider*> colliders_;  // in the order they were enabled
  std::vector<Collider*> bodies_;     // the ones with bodies, in the same order
  std::vector<Collider*> fresh_;      // enabled since the last step
  // The first registered collider of each object; the others follow through Collider::nextOnObject_.
  std::unordered_map<const GameObject*, Collider*> byObject_;
  std::vector<Contact> contacts_;     // pairs overlapping at the last step, sorted
  std::vector<Ref<GameObject>> movedObjects_;
  mutable std::vector<Collider*> near_;  // scratch of the queries
};

}  // namespace eng
