// Moves and turns its object by fixed rates every frame while it is enabled:
// trucks, wheels, missiles and other scripted movers that need no physics.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace eng {

// Rates are in the object's own frame and on scaled game time, so a paused
// game (time scale 0) holds every mover where it is.
class AutoMover : public Behaviour<AutoMover> {
 public:
  glm::vec3 velocity{0.0f};         // units per second along the object's own axes
  glm::vec3 angularVelocity{0.0f};  // degrees per second about the object's own X, Y, Z

  void update() override;
};

}  // namespace eng
