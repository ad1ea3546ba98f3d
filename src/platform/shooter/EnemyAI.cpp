#include "platform/shooter/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/ShooterPlayer.h"

namespace eng {

namespace {
float yawOf(glm::vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }
float wrap180(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}
}  // namespace

void EnemyAI::start() {
  if (!target) target = Ref<ShooterPlayer>(engine().findObjectOfType<ShooterPlayer>(true));
}

bool EnemyAI::checkSight(const ShooterPlayer& player, glm::vec3 feet) const {
  // A player not yet in play is no target: enemies neither turn to them nor fire.
  if (!player.inPlay || player.dead() || !player.object().activeInHierarchy()) return false;
  const glm::vec3 eye = feet + glm::vec3(0, eyeHeight, 0);
  const glm::vec3 to = player.eyePosition() - eye;
  const float distance = glm::length(to);
  if (distance > sightRange) return false;
  if (distance < 1e-3f) return true;
  RaycastHit hit;
  return !PhysicsWorld::of(engine()).raycast(Ray{eye, to / distance}, hit, distance, sightBlockers);
}

float EnemyAI::turnTowards(glm::vec3 from, glm::vec3 point, float dt) {
  glm::vec3 d = point - from;
  d.y = 0;
  if (glm::length(d) < 1e-4f) return 0.0f;
  const float current = yawOf(transform().forward());
  const float left = wrap180(yawOf(d) - current);
  if (std::abs(left) < 0.05f) return left;  // facing it already
  const float stepAngle = std::clamp(left, -turnSpeed * dt, turnSpeed * dt);
  transform().setRotation(glm::angleAxis(glm::radians(current + stepAngle), glm::vec3(0, 1, 0)));
  return left - stepAngle;
}

void EnemyAI::update() {
  const double now = engine().time().time;
  const float dt = static_cast<float>(engine().time().deltaTime);
  if (dt <= 0) return;
  ShooterPlayer* player = target.get();
  if (!player) return;
  const glm::vec3 here = transform().position();

  if (now + kTimeEpsilon >= nextSightCheck_) {
    nextSightCheck_ = now + sightCheckInterval;
    const bool saw = sees_;
    sees_ = checkSight(*player, here);
    if (sees_ && !saw) nextShotAt_ = std::max(nextShotAt_, now + fireInterval * 0.5);
  }

  if (sees_) {
    const float off = turnTowards(here, player->transform().position(), dt);
    if (std::abs(off) <= aimTolerance && now + kTimeEpsilon >= nextShotAt_) {
      nextShotAt_ = now + fireInterval;
      ++shots_;
      AudioSystem* audio = engine().find<AudioSystem>();
      if (audio && shotSound) audio->playAt(shotSound, here);
      if (engine().random().value() < hitChance) {
        ++hits_;
        player->applyDamage(damage);
      } else if (audio && missSound) {
        audio->playAt(missSound, player->eyePosition(), 0.8f);
      }
    }
    return;
  }

  if (patrolPoints.empty()) return;
  const glm::vec3 goal = patrolPoints[patrolIndex_ % patrolPoints.size()];
  glm::vec3 d = goal - here;
  d.y = 0;
  const float distance = glm::length(d);
  if (distance < 0.3f) {
    patrolIndex_ = (patrolIndex_ + 1) % patrolPoints.size();
    return;
  }
  turnTowards(here, goal, dt);
  const float stepLength = std::min(distance, walkSpeed * dt);
  transform().setPosition(here + d / distance * stepLength);
}

}  // namespace eng
