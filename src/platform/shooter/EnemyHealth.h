// An enemy's hit points. When they reach zero the enemy dies: its die event
// is raised (once), it stops acting, its colliders and minimap marker are
// switched off and it falls over.
#pragma once

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/shooter/Damage.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class EnemyHealth : public Behaviour<EnemyHealth> {
 public:
  float hitPoints = 100.0f;
  ui::UiEvent onDie;
  // Cries, heard from where the enemy is; a hurt cry at most every kCryGap seconds.
  ClipRef hurtSound;
  ClipRef deathSound;
  static constexpr double kCryGap = 0.6;

  void applyDamage(const DamageInfo& info);
  bool dead() const { return dead_; }

 private:
  void die();
  void cry(const ClipRef& sound);
  bool dead_ = false;
  double quietUntil_ = -1.0;
};

}  // namespace eng
