#include "platform/shooter/EnemyHealth.h"

#include "platform/core/Engine.h"
#include "platform/kits/RadarBlip.h"
#include "platform/physics/Collider.h"
#include "platform/shooter/EnemyAI.h"

namespace eng {

void EnemyHealth::applyDamage(const DamageInfo& info) {
  if (dead_ || info.amount <= 0) return;
  hitPoints -= info.amount;
  if (hitPoints <= 0) {
    die();
  } else if (engine().time().time >= quietUntil_) {
    quietUntil_ = engine().time().time + kCryGap;
    cry(hurtSound);
  }
}

void EnemyHealth::cry(const ClipRef& sound) {
  if (AudioSystem* audio = engine().find<AudioSystem>(); audio && sound)
    audio->playAt(sound, transform().position() + glm::vec3(0.0f, 1.6f, 0.0f));
}

void EnemyHealth::die() {
  dead_ = true;
  cry(deathSound);
  Ref<EnemyHealth> self(this);
  onDie.invoke();
  if (!self) return;
  if (EnemyAI* ai = object().get<EnemyAI>()) ai->setEnabled(false);
  if (RadarBlip* blip = object().get<RadarBlip>()) blip->setEnabled(false);
  std::vector<Collider*> parts;
  object().getAllInChildren<Collider>(parts, true);
  for (Collider* c : parts) c->setEnabled(false);
  transform().rotateLocal({1, 0, 0}, 90.0f);
}

}  // namespace eng
