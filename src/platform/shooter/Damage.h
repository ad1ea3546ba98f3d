// What a hit carries through the kit's one damage path: how much, from
// where, whether it was a shot or an explosion, and who made it.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Ref.h"

namespace eng {

class GameObject;
class ShooterPlayer;

enum class DamageKind { Shot, Explosion };

struct DamageInfo {
  float amount = 0.0f;
  glm::vec3 origin{0.0f};  // where the shot came from, or the centre of the blast
  DamageKind kind = DamageKind::Shot;
  Ref<ShooterPlayer> attacker;  // the player, for the player's own shots and grenades
};

// Damages whatever `target` is: a body part (HitZone), an enemy (EnemyHealth
// on it or an ancestor) or the player. False when it is none of these.
bool applyDamageTo(GameObject& target, const DamageInfo& info);

}  // namespace eng
