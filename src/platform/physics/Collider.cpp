/*
 * Turns an object's pose and a collider's own fields into a world shape, and ties that shape to
 * the physics world. Enabling finds the body, computes the shape and then registers; later syncs
 * replace the shape and report the old bounds, and disabling undoes the watch and the
 * registration.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

namespace {

struct Frame {
  glm::vec3 origin;
  glm::mat3 axes;   // unit axes
  glm::vec3 scale;  // length of each axis
};

// From the transform's cached world pose: nothing is worked out up the
// hierarchy unless something there changed.
Frame frameOf(const Component& c, glm::vec3 localCenter) {
  const Transform& t = c.transform();
  const glm::quat rotation = t.rotation();
  const glm::vec3 scale = t.lossyScale();
  Frame f;
  f.origin = localCenter == glm::vec3(0.0f) ? t.position() : t.position() + rotation * (scale * localCenter);
  f.axes = glm::mat3_cast(glm::normalize(rotation));
  // A mirrored axis has negative scale, but sizes must stay positive.
  f.scale = glm::abs(scale);
  return f;
}

}  // namespace

WorldShape capsuleShape(const Component& owner, glm::vec3 center, float radius, float height) {
  const Frame f = frameOf(owner, center);
  const float r = radius * std::max(f.scale.x, f.scale.z);
  // The height includes both round ends: height 2 and radius 0.5 at scale 1 leave 0.5 each way
  // from the centre. A capsule too short for its radius becomes a sphere.
  const float half = std::max(0.0f, height * f.scale.y * 0.5f - r);
  return WorldShape::capsule(f.origin - f.axes[1] * half, f.origin + f.axes[1] * half, r);
}

void Collider::syncTransform() {
  // Copied before the shape is replaced, since the world is told where the collider was.
  const Aabb before = shape_.bounds;
  shape_ = computeShape();
  if (registered_) world_->moved(*this, before);
}

void Collider::onEnable() {
  const Rigidbody* rb = object().getInParent<Rigidbody>();
  body_ = rb ? &rb->object() : (bodyBuiltIn() ? &object() : nullptr);
  shape_ = computeShape();
  transform().addMoveWatcher();
  PhysicsWorld::of(engine()).add(*this);
}

void Collider::onDisable() {
  transform().removeMoveWatcher();
  if (registered_) world_->remove(*this);
}

WorldShape BoxCollider::computeShape() const {
  const Frame f = frameOf(*this, center);
  return WorldShape::box(f.origin, f.axes, glm::abs(size) * f.scale * 0.5f);
}

WorldShape SphereCollider::computeShape() const {
  const Frame f = frameOf(*this, center);
  return WorldShape::sphere(f.origin, radius * std::max({f.scale.x, f.scale.y, f.scale.z}));
}

WorldShape CapsuleCollider::computeShape() const { return capsuleShape(*this, center, radius, height); }

}  // namespace eng
