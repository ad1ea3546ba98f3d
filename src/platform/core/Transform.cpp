/*
 * Converts between Euler angles and quaternions and works out world poses on demand. A write to a
 * local value marks the transform and all below it stale; the next read of a world value first
 * refreshes any stale ancestors, then caches the result. The world setters go the other way: they
 * bring a world value into the parent's frame and write the local one, which marks the pose stale
 * again.
 */
#include "platform/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace eng {

namespace {
// Brings an angle into [0, 360): -90 gives 270. Results within 1e-4 of a full turn become 0, so a
// tiny negative angle left by rounding reads 0 and not 360.
float wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}
const Transform* parentOf(const Transform& t) {
  GameObject* p = t.object().parent();
  return p ? &p->transform() : nullptr;
}
}  // namespace

glm::quat eulerToQuat(const glm::vec3& d) {
  const glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 quatToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // This element equals -sin(x). Near ±1 the pitch is about ±90 degrees and cos(x) vanishes, so
  // the quotients for yaw and roll lose their meaning.
  const float m12 = m[2][1];
  float x, y, z;
  if (std::abs(m12) < 0.99999f) {
    x = std::asin(-m12);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down, yaw and roll turn about the same line; roll is set to 0 and yaw
    // takes the whole turn.
    x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
  if (glm::length(forward) < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 z = glm::normalize(forward);
  glm::vec3 x = glm::cross(up, z);
  // When `forward` runs along `up` the cross product vanishes, so Z stands in for `up`; X is the
  // last resort, when `forward` runs along Z as well.
  if (glm::length(x) < 1e-6f) x = glm::cross(glm::vec3(0, 0, 1), z);
  if (glm::length(x) < 1e-6f) x = glm::vec3(1, 0, 0);
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  return glm::quat_cast(glm::mat3(x, y, z));
}

const Transform::World& Transform::world() const {
  if (!stale_) return world_;
  // The same operations, in the same order, as working the pose out from the
  // parents on every call did, so cached and fresh values agree to the bit.
  if (const Transform* p = parentOf(*this)) {
    const World& up = p->world();
    world_.matrix = up.matrix * localMatrix();
    world_.position = glm::vec3(up.matrix * glm::vec4(localPosition.get(), 1.0f));
    world_.rotation = up.rotation * localRotation.get();
    // Scales multiply per axis and ignore rotation, so under a turned, unevenly scaled parent this
    // is only an approximation of what the matrix does.
    world_.scale = up.scale * localScale.get();
  } else {
    world_.matrix = localMatrix();
    world_.position = localPosition;
    world_.rotation = localRotation;
    world_.scale = localScale;
  }
  stale_ = false;
  return world_;
}

void Transform::markStale() {
  if (stale_) return;
  stale_ = true;
  if (watchers_ > 0 && !queued_) {
    // A read between two writes clears stale_, so the second write gets here again; queued_ keeps
    // the object from being listed twice.
    queued_ = true;
    owner_->engine().queueMoved(*owner_);
  }
  for (const auto& child : owner_->children()) child->transform().markStale();
}

void Transform::setPosition(const glm::vec3& world) {
  const Transform* p = parentOf(*this);
  // The full inverse undoes the parent's scale too: under an unrotated parent at x = 10 with scale
  // 2, world x = 14 becomes local x = 2.
  localPosition = p ? glm::vec3(glm::inverse(p->worldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

void Transform::setRotation(const glm::quat& world) {
  const Transform* p = parentOf(*this);
  localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : glm::normalize(world);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::rotateLocal(const glm::vec3& axis, float degrees) {
  // Multiplying on the right makes the axis one of the object's own frame; on the left it would be
  // the parent's.
  localRotation = glm::normalize(localRotation.get() * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

// The delta is turned by the object's rotation but not scaled, so its length is in world units.
void Transform::translateLocal(const glm::vec3& delta) { setPosition(position() + rotation() * delta); }

void Transform::lookAt(const glm::vec3& target) {
  const glm::vec3 dir = target - position();
  if (glm::length(dir) > 1e-6f) setRotation(lookRotation(dir));
}

glm::mat4 Transform::localMatrix() const {
  return glm::translate(glm::mat4(1.0f), localPosition.get()) * glm::mat4_cast(localRotation.get()) *
         glm::scale(glm::mat4(1.0f), localScale.get());
}

}  // namespace eng
