#include "platform/shooter/Damage.h"

#include "platform/core/GameObject.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/HitZone.h"
#include "platform/shooter/ShooterPlayer.h"

namespace eng {

bool applyDamageTo(GameObject& target, const DamageInfo& info) {
  if (HitZone* zone = target.get<HitZone>()) {
    zone->applyDamage(info);
    return true;
  }
  if (EnemyHealth* enemy = target.getInParent<EnemyHealth>()) {
    enemy->applyDamage(info);
    return true;
  }
  if (ShooterPlayer* player = target.getInParent<ShooterPlayer>()) {
    player->applyDamage(info.amount);
    return true;
  }
  return false;
}

}  // namespace eng
