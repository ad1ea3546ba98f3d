/*
 * Once its wait is over, hurts what is around it, reports the noise, shows the blast and removes
 * its object. Burn calls Detonate after the wait, and the method table also offers Detonate by
 * name; exploded_ lets only the first call through. Detonate gathers its victims from the overlap
 * query before it hurts them, so an enemy with several colliders in reach is hit once.
 */
#include "platform/shooter/ExplosiveFuse.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/Battlefield.h"
#include "platform/shooter/Damage.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/FightEffects.h"
#include "platform/shooter/ShooterPlayer.h"

namespace eng {

void ExplosiveFuse::onEnable() {
  // lit_ is never cleared, so switching the object off and on again starts no second countdown.
  if (lit_) return;
  lit_ = true;
  startSequence(Burn());
}

Sequence ExplosiveFuse::Burn() {
  co_await wait(fuseTime);
  Detonate();
}

void ExplosiveFuse::Detonate() {
  if (exploded_) return;
  exploded_ = true;
  const glm::vec3 centre = transform().position();
  if (AudioSystem* audio = engine().find<AudioSystem>(); audio && sound) audio->playAt(sound, centre);
  // Falls off in a straight line: with damage 200 and radius 6, a part 3 units away takes 100 and
  // one at the edge takes 0.
  auto share = [&](float distance) { return damage * std::clamp(1.0f - distance / radius, 0.0f, 1.0f); };

  // The nearest part of each enemy takes the blast, and the player once.
  struct Target {
    // Held as Refs because damage can raise an enemy's die event, whose listeners may destroy
    // objects still waiting in the list.
    Ref<EnemyHealth> enemy;
    Ref<GameObject> part;
    float distance;
  };
  std::vector<Target> enemies;
  Ref<ShooterPlayer> player;
  float playerDistance = 0;
  for (const Ref<Collider>& ref : PhysicsWorld::of(engine()).overlapSphere(centre, radius, mask)) {
    Collider* c = ref.get();
    if (!c || &c->object() == &object()) continue;
    const float d = glm::length(c->worldShape().closestPoint(centre) - centre);
    if (EnemyHealth* e = c->object().getInParent<EnemyHealth>()) {
      if (e->dead()) continue;
      auto it = std::find_if(enemies.begin(), enemies.end(), [&](const Target& t) { return t.enemy.get() == e; });
      if (it == enemies.end()) {
        enemies.push_back({Ref<EnemyHealth>(e), Ref<GameObject>(c->object()), d});
      } else if (d < it->distance) {
        // A nearer collider of an enemy already listed replaces its part and distance together,
        // since the damage is worked out from that distance.
        it->part = Ref<GameObject>(c->object());
        it->distance = d;
      }
    } else if (ShooterPlayer* p = c->object().getInParent<ShooterPlayer>(); p && !player) {
      player = Ref<ShooterPlayer>(p);
      playerDistance = d;
    }
  }
  for (const Target& t : enemies) {
    GameObject* part = t.part.get();
    if (!hurtsEnemies) break;
    if (!part) continue;
    DamageInfo info;
    info.amount = share(t.distance);
    info.origin = centre;
    info.kind = DamageKind::Explosion;
    info.attacker = thrower;
    applyDamageTo(*part, info);
  }
  if (ShooterPlayer* p = player.get(); p && hurtsPlayer) {
    DamageInfo info;
    info.amount = share(playerDistance);
    info.origin = centre;
    info.kind = DamageKind::Explosion;
    p->applyDamage(info);
  }
  Battlefield& field = Battlefield::of(engine());
  Noise noise;
  noise.kind = Noise::Kind::Explosion;
  noise.at = centre;
  noise.reach = reach;
  noise.byPlayer = thrower.get() != nullptr;
  noise.aimedAt = centre;
  field.makeNoise(noise);
  if (FightEffects* effects = field.effects()) effects->blast(centre, radius);
  if (object().activeInHierarchy()) startSequence(Vanish());
}

Sequence ExplosiveFuse::Vanish() {
  // Colliders and shape go off at once, so the object neither blocks nor shows during the 0.3
  // seconds before it is destroyed.
  for (Component* c : object().getAll<Collider>()) c->setEnabled(false);
  if (Shape* shape = object().get<Shape>()) shape->setEnabled(false);
  co_await wait(0.3);
  engine().destroy(&object());
}

const MethodTable& ExplosiveFuse::methodTable() {
  static const MethodTable t{method("Detonate", &ExplosiveFuse::Detonate)};
  return t;
}

}  // namespace eng
