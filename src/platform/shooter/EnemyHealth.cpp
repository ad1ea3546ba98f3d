/*
 * Takes damage off an enemy until nothing is left, then runs its death once and tips its transform
 * over in the frames that follow. applyDamage either passes a survived hit on to the fighter or
 * hands over to die, which stores the feet, rotation and axis that update and pose then work from.
 * dead_ is set before anything else in die, so later hits are ignored.
 */
#include "platform/shooter/EnemyHealth.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/kits/RadarBlip.h"
#include "platform/physics/Collider.h"
#include "platform/shooter/Battlefield.h"
#include "platform/shooter/EnemyAI.h"

namespace eng {

void EnemyHealth::applyDamage(const DamageInfo& info) {
  if (dead_ || info.amount <= 0) return;
  hitPoints -= info.amount;
  if (hitPoints <= 0) {
    die(info);
    return;
  }
  if (engine().time().time >= quietUntil_) {
    quietUntil_ = engine().time().time + kCryGap;
    cry(hurtSound);
  }
  if (EnemyAI* ai = object().get<EnemyAI>(); ai && ai->isActiveAndEnabled()) ai->takeHit(info);
}

void EnemyHealth::cry(const ClipRef& sound) {
  if (AudioSystem* audio = engine().find<AudioSystem>(); audio && sound)
    audio->playAt(sound, transform().position() + glm::vec3(0.0f, 1.6f, 0.0f));
}

void EnemyHealth::die(const DamageInfo& info) {
  dead_ = true;
  cry(deathSound);
  // A listener of the event may destroy this component, so no member is touched again until the
  // Ref shows it still exists.
  Ref<EnemyHealth> self(this);
  onDie.invoke();
  if (!self) return;
  if (EnemyAI* ai = object().get<EnemyAI>()) ai->setEnabled(false);
  if (RadarBlip* blip = object().get<RadarBlip>()) blip->setEnabled(false);
  std::vector<Collider*> parts;
  object().getAllInChildren<Collider>(parts, true);
  for (Collider* c : parts) c->setEnabled(false);

  // Over away from the shot; straight back when it came from right above or below.
  feet_ = transform().position();
  upright_ = transform().rotation();
  glm::vec3 away = feet_ - info.origin;
  away.y = 0;
  if (glm::length(away) < 1e-3f) away = -(upright_ * glm::vec3(0, 0, 1));
  away.y = 0;
  if (glm::length(away) < 1e-3f) away = {0, 0, 1};
  // Up cross away gives the axis: away (0, 0, 1) gives (1, 0, 0), about which a positive turn
  // carries the head towards +z.
  axis_ = glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::normalize(away)));
  falling_ = true;
  fallen_ = 0.0f;
  if (fallTime <= 0) pose(1.0f);
  Battlefield::of(engine()).enemyDown(feet_ + glm::vec3(0, restHeight, 0), info.origin);
}

void EnemyHealth::update() {
  if (!falling_) return;
  fallen_ += static_cast<float>(engine().time().deltaTime);
  const float share = deathFall();
  pose(share);
  if (share >= 1.0f) falling_ = false;
}

void EnemyHealth::pose(float share) {
  // Gathering speed as a toppling body does, and lifted as it turns so that
  // its side, not its middle, ends on the ground (its head never rises).
  const float angle = glm::half_pi<float>() * share * share;
  // Turned from the stored standing rotation, not the current one, so no error builds up; half the
  // time gives 22.5 of the 90 degrees.
  transform().setRotation(glm::angleAxis(angle, axis_) * upright_);
  transform().setPosition(feet_ + glm::vec3(0, restHeight * (1.0f - std::cos(angle)), 0));
}

}  // namespace eng
