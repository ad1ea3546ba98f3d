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

Frame frameOf(const Component& c, glm::vec3 localCenter) {
  const glm::mat4 m = c.transform().worldMatrix();
  Frame f;
  f.origin = glm::vec3(m * glm::vec4(localCenter, 1.0f));
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 axis(m[i]);
    const float len = glm::length(axis);
    f.scale[i] = len;
    f.axes[i] = len > 1e-8f ? axis / len : glm::vec3(i == 0, i == 1, i == 2);
  }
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
