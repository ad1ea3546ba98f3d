/*
 * Prepares meshes for drawing by detail level, picks that level from the size on screen, turns
 * view points into world rays and hands a place's sky and fog to the engine.
 */
#include "platform/core/Visuals.h"

#include <algorithm>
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

std::vector<std::uint32_t> ModelMesh::levelIndices(int level) const {
  std::vector<std::uint32_t> out;
  out.reserve(indices.size());
  // The bound leaves out an incomplete triangle at the end of `indices`. With a detail value of 3
  // (bits 0 and 1), a triangle is kept at levels 0 and 1 and skipped at 2.
  for (std::size_t t = 0; t * 3 + 2 < indices.size(); ++t) {
    if (t < detail.size() && !drawnAt(detail[t], level)) continue;
    out.insert(out.end(), indices.begin() + static_cast<std::ptrdiff_t>(t * 3),
               indices.begin() + static_cast<std::ptrdiff_t>(t * 3 + 3));
  }
  return out;
}

bool ModelMesh::hasLevels() const {
  return std::any_of(detail.begin(), detail.end(), [](Detail d) { return d != Detail::All; });
}

int detailLevel(float pixelsPerMetre) {
  // The limits belong to the finer level: 24 gives 0, 10 gives 1 and 9.9 gives 2.
  if (pixelsPerMetre >= kMiddleBelowPixelsPerMetre) return 0;
  return pixelsPerMetre >= kFarBelowPixelsPerMetre ? 1 : 2;
}

void Atmosphere::onEnable() { engine().renderSettings() = settings; }

Ray Camera::viewportRay(glm::vec2 viewport) const {
  const Transform& t = transform();
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // Maps 0..1 to -1..1 and onto a plane one unit ahead. At 60 degrees and 16:9, the right edge
  // lies at x = 0.577 * 1.778, about 1.03.
  const float x = (viewport.x * 2.0f - 1.0f) * tanHalf * aspect;
  const float y = (viewport.y * 2.0f - 1.0f) * tanHalf;
  const glm::vec3 local = glm::normalize(glm::vec3(x, y, 1.0f));
  return Ray{t.position(), glm::normalize(t.rotation() * local)};
}

}  // namespace eng
