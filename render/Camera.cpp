#include "render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace render {

namespace {

glm::quat safeRotation(const glm::quat& q) {
  float len = glm::length(q);
  return len > 1e-6f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

glm::vec3 Camera::forward() const { return safeRotation(rotation) * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Camera::right() const { return safeRotation(rotation) * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Camera::up() const { return safeRotation(rotation) * glm::vec3(0.0f, 1.0f, 0.0f); }

glm::mat4 Camera::viewMatrix() const {
  glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(safeRotation(rotation));
  // The single change of handedness. The game is left-handed and the camera
  // looks along +Z; OpenGL eye space is right-handed and looks along -Z.
  // Negating Z after the usual inverse camera transform turns one into the
  // other. The mirror also reverses the screen winding of every triangle,
  // which is why the 3D renderer treats clockwise triangles as front faces.
  const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return flipZ * glm::inverse(cameraToWorld);
}

float Camera::nearZ() const { return std::max(nearClip, 1e-4f); }
float Camera::farZ() const { return std::max(farClip, nearZ() * 1.001f); }
float Camera::fovY() const { return std::clamp(verticalFovDegrees, 1.0f, 179.0f); }

glm::mat4 Camera::projectionMatrix(float aspect) const {
  return glm::perspectiveRH_NO(glm::radians(fovY()), std::max(aspect, 1e-4f), nearZ(), farZ());
}

}  // namespace render
