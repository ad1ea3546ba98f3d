// A walker that goes to a destination by itself: companions and agents that
// the level scripts send across an arena. The arenas have nothing in the
// way, so the path is the straight line on the ground plane.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace eng {

// Walks on scaled game time while enabled, keeping its own height; it turns
// to face where it walks and stops `stoppingDistance` short of the goal.
class NavAgent : public Behaviour<NavAgent> {
 public:
  float speed = 3.5f;  // units per second
  float stoppingDistance = 0.0f;
  bool updateRotation = true;
  bool isStopped = false;  // holds the agent where it is, keeping its destination

  bool setDestination(const glm::vec3& point);
  void resetPath();
  bool hasPath() const { return hasPath_; }
  const glm::vec3& destination() const { return destination_; }
  // Distance left to the destination on the ground plane; 0 without one.
  float remainingDistance() const;
  // At the destination, or within the stopping distance of it.
  bool arrived() const;
  const glm::vec3& velocity() const { return velocity_; }

  void update() override;

 private:
  glm::vec3 destination_{0.0f};
  glm::vec3 velocity_{0.0f};
  bool hasPath_ = false;
};

}  // namespace eng
