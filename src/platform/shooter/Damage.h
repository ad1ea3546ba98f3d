// What a hit carries through the kit's one damage path: how much, from
// where, whether it was a shot or an explosion, and who made it; and what
// the hit did, for the shooter's hit marker.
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

// What one hit did. Converts to true when it damaged something.
struct HitOutcome {
  enum class Target { Nothing, Enemy, Player };
  Target target = Target::Nothing;
  bool head = false;    // it struck a head part
  bool killed = false;  // it took the enemy's last hit points
  explicit operator bool() const { return target != Target::Nothing; }
};

// Damages whatever `target` is: a body part (HitZone), an enemy (EnemyHealth
// on it or an ancestor) or the player. Nothing when it is none of these, or
// when the enemy was already dead.
HitOutcome applyDamageTo(GameObject& target, const DamageInfo& info);

}  // namespace eng
