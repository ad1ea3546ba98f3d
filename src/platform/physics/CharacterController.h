// Walking bodies (the player): an upright capsule that is moved by its own
// components and slides along the colliders in its way instead of passing
// through them. A character is a body, so its capsule takes part in trigger
// and collision events.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace eng {

enum CollisionFlags : std::uint8_t { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

class CharacterController : public Behaviour<CharacterController, Collider> {
 public:
  float radius = 0.4f;
  float height = 1.8f;
  CharacterController() { center = {0.0f, 0.9f, 0.0f}; }
  CharacterController(const CharacterController&) = default;

  // The layers the character cannot walk through.
  LayerMask collisionMask = kAllLayers;

  // Moves the object by `motion`, pushed back out of every solid collider it
  // runs into, so that it slides along walls and stands on the ground.
  // Returns what it touched (CollisionFlags).
  int move(glm::vec3 motion);
  bool isGrounded() const { return grounded_; }

 protected:
  WorldShape computeShape() const override;
  bool bodyBuiltIn() const override { return true; }

 private:
  bool grounded_ = false;
  std::vector<Collider*> near_;  // what a move may run into, reused
};

}  // namespace eng
