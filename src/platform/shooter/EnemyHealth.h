// An enemy's hit points. When they reach zero the enemy dies: its die event
// is raised (once), it stops acting, its colliders and minimap marker are
// switched off and it falls over.
#pragma once

#include "platform/core/Component.h"
#include "platform/shooter/Damage.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class EnemyHealth : public Behaviour<EnemyHealth> {
 public:
  float hitPoints = 100.0f;
  ui::UiEvent onDie;

  void applyDamage(const DamageInfo& info);
  bool dead() const { return dead_; }

 private:
  void die();
  bool dead_ = false;
};

}  // namespace eng
