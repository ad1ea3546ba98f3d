// An enemy's hit points. A hit that leaves some makes its fighter flinch;
// when none are left the enemy dies: its die event is raised (once), it
// stops acting, its colliders and minimap marker are switched off, the
// enemies that see it fall learn of it, and it falls over, away from the
// shot, in `fallTime` seconds: turning about its feet on its transform, so
// that it comes to rest lying on the ground (its middle `restHeight` above
// it) and stays there.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/shooter/Damage.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class EnemyHealth : public Behaviour<EnemyHealth> {
 public:
  float hitPoints = 100.0f;
  float fallTime = 0.5f;
  float restHeight = 0.3f;
  ui::UiEvent onDie;
  // Cries, heard from where the enemy is; a hurt cry at most every kCryGap seconds.
  ClipRef hurtSound;
  ClipRef deathSound;
  static constexpr double kCryGap = 0.6;

  void applyDamage(const DamageInfo& info);
  bool dead() const { return dead_; }
  // How far the fall has gone: 0 standing (or alive), 1 lying still.
  float deathFall() const { return fallTime > 0 ? std::min(1.0f, fallen_ / fallTime) : (dead_ ? 1.0f : 0.0f); }

  void update() override;

 private:
  void die(const DamageInfo& info);
  void cry(const ClipRef& sound);
  void pose(float share);
  bool dead_ = false;
  double quietUntil_ = -1.0;
  bool falling_ = false;
  float fallen_ = 0.0f;  // seconds of the fall so far
  glm::vec3 feet_{0.0f};
  glm::quat upright_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 axis_{1.0f, 0.0f, 0.0f};
};

}  // namespace eng
