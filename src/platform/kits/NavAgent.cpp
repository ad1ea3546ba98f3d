/*
 * Walks the object straight toward its goal in flattened steps, clearing velocity_ at the start of
 * every update so that it reads zero when no step is taken.
 */
#include "platform/kits/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace eng {

namespace {
constexpr float kArrivalSlack = 1e-4f;
}  // namespace

bool NavAgent::setDestination(const glm::vec3& point) {
  // A NaN or infinite goal is refused, and an earlier destination stays in force.
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return false;
  destination_ = point;
  hasPath_ = true;
  return true;
}

void NavAgent::resetPath() {
  hasPath_ = false;
  velocity_ = glm::vec3(0.0f);
}

float NavAgent::remainingDistance() const {
  if (!hasPath_) return 0.0f;
  return glm::length(flat(destination_ - transform().position()));
}

bool NavAgent::arrived() const { return hasPath_ && remainingDistance() <= stoppingDistance + kArrivalSlack; }

void NavAgent::update() {
  velocity_ = glm::vec3(0.0f);
  if (!hasPath_ || isStopped) return;
  const float dt = static_cast<float>(engine().time().deltaTime);
  const glm::vec3 toGoal = flat(destination_ - transform().position());
  const float distance = glm::length(toGoal);
  const float left = distance - stoppingDistance;
  if (left <= kArrivalSlack || dt <= 0.0f) return;
  const glm::vec3 dir = toGoal / distance;
  // The cap prevents overshoot: at speed 3.5 and dt 0.1 the step is 0.35, but with 0.2 left it is
  // 0.2 and velocity_ reports 2 units per second.
  const float stepLength = std::min(speed * dt, left);
  transform().setPosition(transform().position() + dir * stepLength);
  velocity_ = dir * (stepLength / dt);
  if (updateRotation) transform().setRotation(lookRotation(dir));
}

}  // namespace eng
