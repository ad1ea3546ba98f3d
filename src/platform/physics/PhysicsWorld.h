// The colliders of one engine and what is asked of them: rays with layer
// masks, overlap tests, and the trigger-enter and collision-enter events of
// each frame's physics step, worked out from the positions at the end of the
// last frame. Installed on an engine at first use; everything runs in the
// order colliders were enabled, so runs repeat exactly.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Visuals.h"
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

  // The nearest collider the ray enters within maxDistance. Rays starting
  // inside a collider do not see that collider.
  bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteDistance,
               LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Every collider that overlaps the sphere, in the order they were enabled.
  std::vector<Ref<Collider>> overlapSphere(glm::vec3 center, float radius, LayerMask mask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Colliders on active objects, in the order they were enabled.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  // syncTransform() on every collider of `root` and its descendants.
  static void syncTransforms(GameObject& root);

  // The physics step: colliders with bodies follow their objects, then every
  // pair that began to overlap since the last step gets its enter events:
  // onTriggerEnter when either is a trigger, onCollisionEnter otherwise.
  void step();

 private:
  friend class Collider;
  void add(Collider& c);
  void remove(Collider& c);

  struct Contact {
    const Collider* a;
    const Collider* b;
    bool operator==(const Contact&) const = default;
  };

  Engine& engine_;
  std::vector<Collider*> colliders_;
  std::vector<Contact> contacts_;  // pairs overlapping at the last step
};

}  // namespace eng
