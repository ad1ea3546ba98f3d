/*
 * Passes a hit on one body part to its enemy with the damage scaled, then decides whether it was a
 * head-shot kill. That test reads the enemy's hit points after the damage, so the enemy must be
 * hurt first.
 */
#include "platform/shooter/HitZone.h"

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/ShooterPlayer.h"

namespace eng {

EnemyHealth* HitZone::enemy() const {
  if (EnemyHealth* e = owner.get()) return e;
  return object().getInParent<EnemyHealth>();
}

void HitZone::applyDamage(const DamageInfo& info) {
  EnemyHealth* e = enemy();
  if (!e) return;
  // Where the part was when it was hit: a killed enemy falls over at once.
  const glm::vec3 partPosition = transform().position();
  // Scales a copy, so the origin, kind and attacker pass on unchanged.
  DamageInfo scaled = info;
  scaled.amount = info.amount * damageMultiplier;
  e->applyDamage(scaled);

  ShooterPlayer* shooter = info.attacker.get();
  if (!isHead || headShotCounted_ || info.kind != DamageKind::Shot || !shooter) return;
  if (e->hitPoints > 0) return;
  if (glm::distance(partPosition, info.origin) >= kHeadShotDistance) return;
  headShotCounted_ = true;
  if (headShotSound)
    if (AudioSource* s = object().getInParent<AudioSource>()) s->playOneShot(headShotSound);
  shooter->countHeadShot();
}

}  // namespace eng
