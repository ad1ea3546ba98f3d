#include "platform/physics/Collider.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldPose.h"

namespace eng {

namespace {

struct Frame {
  glm::vec3 origin;
  glm::mat3 axes;   // unit axes
  glm::vec3 scale;  // length of each axis
};

Frame frameOf(const Component& c, glm::vec3 localCenter) {
  const WorldPose pose = worldPose(c.transform());
  Frame f;
  f.origin = pose.apply(localCenter);
  f.axes = glm::mat3_cast(glm::normalize(pose.rotation));
  f.scale = glm::abs(pose.scale);
  return f;
}

}  // namespace

WorldShape capsuleShape(const Component& owner, glm::vec3 center, float radius, float height) {
  const Frame f = frameOf(owner, center);
  const float r = radius * std::max(f.scale.x, f.scale.z);
  const float half = std::max(0.0f, height * f.scale.y * 0.5f - r);
  return WorldShape::capsule(f.origin - f.axes[1] * half, f.origin + f.axes[1] * half, r);
}

void Collider::syncTransform() { shape_ = computeShape(); }

void Collider::onEnable() {
  hasBody_ = bodyBuiltIn() || object().getInParent<Rigidbody>() != nullptr;
  syncTransform();
  syncAtStep_ = true;
  PhysicsWorld::of(engine()).add(*this);
}

void Collider::onDisable() {
  if (PhysicsWorld* w = engine().find<PhysicsWorld>()) w->remove(*this);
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
