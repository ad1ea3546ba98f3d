// A body part of an enemy: hits on it reach the enemy's hit points scaled by
// the part's multiplier. Head parts count head shots: when the player's shot
// (not an explosion) leaves the enemy with no hit points and the part is less
// than 15 units from where the shot came from, the player's head-shot count
// goes up by one (and the player tells whoever listens). Each head part
// counts once.
#pragma once

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/shooter/Damage.h"

namespace eng {

class EnemyHealth;

class HitZone : public Behaviour<HitZone> {
 public:
  static constexpr float kHeadShotDistance = 15.0f;

  float damageMultiplier = 1.0f;
  bool isHead = false;
  ClipRef headShotSound;
  Ref<EnemyHealth> owner;  // the enemy this part belongs to; found above it when empty

  void applyDamage(const DamageInfo& info);
  EnemyHealth* enemy() const;
  bool headShotCounted() const { return headShotCounted_; }

 private:
  bool headShotCounted_ = false;
};

}  // namespace eng
