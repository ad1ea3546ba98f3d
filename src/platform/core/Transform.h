// Position, rotation and scale of a scene object relative to its parent, and
// where that puts it in the world.
//
// Conventions: Y up, X right, Z forward (left-handed). Euler angles are in
// degrees and apply Z, then X, then Y; positive pitch about X turns the
// forward axis down, positive yaw about Y turns it to the right.
//
// The world pose (matrix, position, rotation, lossy scale) is cached: it is
// worked out again only after a local value of the object or of an ancestor
// changed, or the object moved to another parent. Every write of a local
// value goes through LocalValue, so no change can be missed. Objects that
// are watched (the ones with colliders) are queued on their engine when
// their world pose changes, for the physics step to bring their colliders
// along.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace eng {

class GameObject;
class Transform;

glm::quat eulerToQuat(const glm::vec3& degrees);
glm::vec3 quatToEuler(const glm::quat& q);  // each angle in [0, 360)
// The rotation whose forward axis points along `forward`, keeping `up` up.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

// One local value of a transform. It reads as the value itself (`t.localPosition->y`,
// or `.get()` where a template wants the plain type) and every write tells
// the transform. It cannot be copied or bound to a mutable reference, so
// there is no way to change it behind the transform's back.
template <class T>
class LocalValue {
 public:
  LocalValue(const LocalValue&) = delete;
  LocalValue& operator=(const LocalValue& other) {
    set(other.value_);
    return *this;
  }
  LocalValue& operator=(const T& value) {
    set(value);
    return *this;
  }
  LocalValue& operator+=(const T& d) {
    set(value_ + d);
    return *this;
  }
  LocalValue& operator-=(const T& d) {
    set(value_ - d);
    return *this;
  }
  LocalValue& operator*=(const T& m) {
    set(value_ * m);
    return *this;
  }

  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }

 private:
  friend class Transform;
  LocalValue(Transform& owner, const T& value) : owner_(owner), value_(value) {}
  void set(const T& value);

  Transform& owner_;
  T value_;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  LocalValue<glm::vec3> localPosition{*this, glm::vec3(0.0f)};
  LocalValue<glm::quat> localRotation{*this, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
  LocalValue<glm::vec3> localScale{*this, glm::vec3(1.0f)};

  glm::vec3 position() const { return world().position; }
  void setPosition(const glm::vec3& world);
  glm::quat rotation() const { return world().rotation; }
  void setRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const { return quatToEuler(rotation()); }
  void setEulerAngles(const glm::vec3& degrees) { setRotation(eulerToQuat(degrees)); }
  glm::vec3 localEulerAngles() const { return quatToEuler(localRotation); }
  void setLocalEulerAngles(const glm::vec3& degrees) { localRotation = eulerToQuat(degrees); }

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  // Turns about an axis of the object's own frame by `degrees`.
  void rotateLocal(const glm::vec3& axis, float degrees);
  void translateLocal(const glm::vec3& delta);
  void lookAt(const glm::vec3& target);

  glm::mat4 localMatrix() const;
  const glm::mat4& worldMatrix() const { return world().matrix; }
  glm::vec3 lossyScale() const { return world().scale; }

  // Counts the components that want to hear when this object's world pose
  // changes (its colliders); while there is one, a change queues the object
  // on its engine (Engine::takeMovedObjects).
  void addMoveWatcher() { ++watchers_; }
  void removeMoveWatcher() { --watchers_; }

  GameObject& object() const { return *owner_; }

 private:
  template <class T>
  friend class LocalValue;
  friend class Engine;

  struct World {
    glm::mat4 matrix{1.0f};
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  const World& world() const;
  // The world pose of this object and all below it is out of date. A stale
  // transform's descendants are always stale too (a world pose is worked out
  // from the parent's), so the walk stops at the first stale one.
  void markStale();
  // Moved to another parent (or to a scene root).
  void parentChanged() { markStale(); }

  GameObject* owner_;
  mutable World world_;
  mutable bool stale_ = true;
  bool queued_ = false;  // on the engine's list of moved objects
  int watchers_ = 0;
};

template <class T>
void LocalValue<T>::set(const T& value) {
  if (value == value_) return;
  value_ = value;
  owner_.markStale();
}

// The world's up axis (Y up, X right, Z forward).
inline constexpr glm::vec3 kUp{0, 1, 0};
// A vector laid flat on the ground: its height dropped.
inline glm::vec3 flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace eng
