// Position, rotation and scale of a scene object relative to its parent.
//
// Conventions: Y up, X right, Z forward (left-handed). Euler angles are in
// degrees and apply Z, then X, then Y; positive pitch about X turns the
// forward axis down, positive yaw about Y turns it to the right.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace eng {

class GameObject;

glm::quat eulerToQuat(const glm::vec3& degrees);
glm::vec3 quatToEuler(const glm::quat& q);  // each angle in [0, 360)
// The rotation whose forward axis points along `forward`, keeping `up` up.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  glm::vec3 position() const;
  void setPosition(const glm::vec3& world);
  glm::quat rotation() const;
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
  glm::mat4 worldMatrix() const;
  glm::vec3 lossyScale() const;

  GameObject& object() const { return *owner_; }

 private:
  GameObject* owner_;
};

}  // namespace eng
