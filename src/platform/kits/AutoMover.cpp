/*
 * Applies per-second rates to the transform, scaled by the frame's delta time.
 */
#include "platform/kits/AutoMover.h"

#include "platform/core/Engine.h"

namespace eng {

void AutoMover::update() {
  const auto dt = static_cast<float>(engine().time().deltaTime);
  Transform& t = transform();
  if (velocity != glm::vec3(0.0f)) t.translateLocal(velocity * dt);
  // Right-multiplying turns about the object's own axes; normalizing stops rounding drift.
  if (angularVelocity != glm::vec3(0.0f))
    t.localRotation = glm::normalize(t.localRotation.get() * eulerToQuat(angularVelocity * dt));
}

}  // namespace eng
