// Colliders: the solid or trigger volumes of scene objects that rays, the
// character controller and contact events see. Their object's layer decides
// which layer masks include them and its tag is what other code compares.
//
// Every collider is where its object is at each physics step, whatever moved
// the object (a mover, a tween, an animation, a walker, code setting its
// transform, a parent that moved, a new parent): its object is watched, and
// each change of the object's world pose brings the collider along at the
// next step. syncTransform() brings it along at once (the character
// controller does, after each move). A collider's own fields (size, radius,
// centre) are read when it is enabled, at the physics step after that (so
// fields set just after adding it count), and whenever it is brought along.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Geometry.h"

namespace eng {

using LayerMask = std::uint32_t;

namespace layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Player = 8;
inline constexpr int Enemy = 9;
inline constexpr int Projectile = 10;
}  // namespace layers

inline constexpr LayerMask layerBit(int layer) { return LayerMask{1} << (layer & 31); }
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
// What a ray sees unless told otherwise: every layer but "ignore ray tests".
inline constexpr LayerMask kDefaultRaycastLayers = ~layerBit(layers::IgnoreRaycast);

class PhysicsWorld;

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // in the object's own frame

  const WorldShape& worldShape() const { return shape_; }
  // Works the world shape out again from the object's transform now.
  void syncTransform();
  // Part of a body (a Rigidbody or CharacterController on its object or an
  // ancestor): it takes part in trigger-enter and collision-enter events.
  bool hasBody() const { return body_ != nullptr; }

  void onEnable() override;
  void onDisable() override;

 protected:
  Collider() = default;
  Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center) {}
  virtual WorldShape computeShape() const = 0;
  // A collider that is a body by itself (the character controller).
  virtual bool bodyBuiltIn() const { return false; }

 private:
  friend class PhysicsWorld;
  WorldShape shape_;
  // The object that moves it as one body (the one with the Rigidbody, or its
  // own for a character), found when it is enabled; null for scenery.
  const GameObject* body_ = nullptr;
  bool registered_ = false;
  PhysicsWorld* world_ = nullptr;  // while registered
  std::uint64_t order_ = 0;  // when it was enabled: queries answer in this order
  int leaf_ = -1;            // in the broad phase, when it has one
  Collider* nextOnObject_ = nullptr;  // the next registered collider of the same object
};

class BoxCollider : public Behaviour<BoxCollider, Collider> {
 public:
  glm::vec3 size{1.0f};

 protected:
  WorldShape computeShape() const override;
};

class SphereCollider : public Behaviour<SphereCollider, Collider> {
 public:
  float radius = 0.5f;

 protected:
  WorldShape computeShape() const override;
};

// Upright along the object's own Y axis; height includes both round ends.
class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
 public:
  float radius = 0.5f;
  float height = 2.0f;

 protected:
  WorldShape computeShape() const override;
};

// Marks an object as a moving body: its colliders take part in trigger-enter
// and collision-enter events. Nothing is simulated; movement belongs to the
// object's own components.
class Rigidbody : public Behaviour<Rigidbody> {
 public:
  bool isKinematic = true;
  bool freezeRotation = false;
};

// A capsule world shape from the object's transform (shared by the capsule
// collider and the character controller).
WorldShape capsuleShape(const Component& owner, glm::vec3 center, float radius, float height);

}  // namespace eng
