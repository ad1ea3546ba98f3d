#include "platform/core/Visuals.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace eng {

void ModelMesh::computeBounds() {
  if (vertices.empty()) {
    low = high = glm::vec3(0.0f);
    return;
  }
  low = high = vertices.front().position;
  for (const ModelVertex& v : vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
}

void Atmosphere::onEnable() { engine().renderSettings() = settings; }

Ray Camera::viewportRay(glm::vec2 viewport) const {
  const Transform& t = transform();
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float x = (viewport.x * 2.0f - 1.0f) * tanHalf * aspect;
  const float y = (viewport.y * 2.0f - 1.0f) * tanHalf;
  const glm::vec3 local = glm::normalize(glm::vec3(x, y, 1.0f));
  return Ray{t.position(), glm::normalize(t.rotation() * local)};
}

}  // namespace eng
