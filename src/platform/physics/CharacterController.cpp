#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

namespace {
constexpr int kResolveRounds = 4;
constexpr float kGroundNormal = 0.6f;  // normals steeper than this count as ground or ceiling
}  // namespace

WorldShape CharacterController::computeShape() const { return capsuleShape(*this, center, radius, height); }

int CharacterController::move(glm::vec3 motion) {
  Transform& t = transform();
  int flags = CollidedNone;
  PhysicsWorld* world = engine().find<PhysicsWorld>();
  // Steps no longer than half the radius, so that thin walls stop the capsule.
  const float length = glm::length(motion);
  const int steps = std::max(1, static_cast<int>(std::ceil(length / std::max(0.05f, radius * 0.5f))));
  const glm::vec3 stepMotion = motion / static_cast<float>(steps);
  for (int s = 0; s < steps; ++s) {
    t.setPosition(t.position() + stepMotion);
    if (!world) continue;
    for (int round = 0; round < kResolveRounds; ++round) {
      const WorldShape me = computeShape();
      bool pushed = false;
      world->collidersNear(me.bounds, near_);
      for (const Collider* c : near_) {
        if (c == this || c->isTrigger || !(collisionMask & layerBit(c->object().layer()))) continue;
        if (&c->object() == &object()) continue;
        const WorldShape& other = c->worldShape();
        glm::vec3 normal;
        float depth = 0;
        if (!capsulePushOut(me.a, me.b, me.radius, other, normal, depth)) continue;
        if (normal.y > kGroundNormal) {
          flags |= CollidedBelow;
          // Stand on the ground rather than slide down it: leave straight up.
          depth = depth / normal.y;
          normal = {0, 1, 0};
        } else if (normal.y < -kGroundNormal) {
          flags |= CollidedAbove;
        } else {
          flags |= CollidedSides;
        }
        t.setPosition(t.position() + normal * (depth + 1e-4f));
        pushed = true;
        break;  // work the capsule out again before the next push
      }
      if (!pushed) break;
    }
  }
  grounded_ = (flags & CollidedBelow) != 0;
  syncTransform();
  return flags;
}

}  // namespace eng
