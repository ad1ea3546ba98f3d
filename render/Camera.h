#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace render {

// Where the 3D view is seen from, in the game's coordinates: Y up, X right,
// Z forward (left-handed). An identity rotation looks along +Z with +Y up.
struct Camera {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float verticalFovDegrees = 60.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;

  // The clip planes and field of view as the projection uses them (kept in
  // a usable range).
  float nearZ() const;
  float farZ() const;
  float fovY() const;

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  // From game world coordinates to OpenGL eye space.
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
  glm::mat4 viewProjection(float aspect) const { return projectionMatrix(aspect) * viewMatrix(); }
};

}  // namespace render
