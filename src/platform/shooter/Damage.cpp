/*
 * Passes a hit to the one component that should take it, trying a body part's enemy, then an enemy
 * on the object or above it, then the player.
 */
#include "platform/shooter/Damage.h"

#include "platform/core/GameObject.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/HitZone.h"
#include "platform/shooter/ShooterPlayer.h"

namespace eng {

HitOutcome applyDamageTo(GameObject& target, const DamageInfo& info) {
  HitOutcome out;
  EnemyHealth* enemy = nullptr;
  const HitZone* zone = target.get<HitZone>();
  if (zone) {
    enemy = zone->enemy();
  } else {
    enemy = target.getInParent<EnemyHealth>();
  }
  if (enemy) {
    // Tested before the damage is done, so killed marks only the hit that brought the enemy down.
    if (enemy->dead()) return out;
    if (zone) {
      target.get<HitZone>()->applyDamage(info);
    } else {
      enemy->applyDamage(info);
    }
    out.target = HitOutcome::Target::Enemy;
    out.head = zone && zone->isHead;
    out.killed = enemy->dead();
    return out;
  }
  if (ShooterPlayer* player = target.getInParent<ShooterPlayer>()) {
    player->applyDamage(info);
    out.target = HitOutcome::Target::Player;
  }
  return out;
}

}  // namespace eng
