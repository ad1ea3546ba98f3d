// Where an object is in the world, worked out by composing position,
// rotation and scale up its parents instead of multiplying their matrices:
// several times cheaper, and the same wherever scaled parents are not also
// rotated against their children (which the engine's lossy scale assumes too).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/GameObject.h"

namespace eng {

struct WorldPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};

  glm::vec3 apply(glm::vec3 local) const { return position + rotation * (scale * local); }
};

inline WorldPose worldPose(const Transform& t) {
  WorldPose pose{t.localPosition, t.localRotation, t.localScale};
  for (const GameObject* o = t.object().parent(); o; o = o->parent()) {
    const Transform& p = o->transform();
    pose.position = p.localPosition.get() + p.localRotation.get() * (p.localScale.get() * pose.position);
    pose.rotation = p.localRotation.get() * pose.rotation;
    pose.scale = p.localScale.get() * pose.scale;
  }
  return pose;
}

}  // namespace eng
