/*
 * Moves thrown bodies through the level and builds the grenades that fly this way. A button press
 * in GrenadeThrower::update copies the thrower's settings into a GrenadeSpec, spawnGrenade turns
 * that into an object with a sphere shape, a Projectile for the motion and an ExplosiveFuse for
 * the blast, and Projectile::update then carries it frame by frame until it rests.
 */
#include "platform/shooter/Grenades.h"

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/ExplosiveFuse.h"
#include "platform/shooter/ShooterPlayer.h"

namespace eng {

void Projectile::update() {
  const float dt = static_cast<float>(engine().time().deltaTime);
  if (resting_ || dt <= 0) return;
  velocity.y -= gravity * dt;
  const glm::vec3 step = velocity * dt;
  const float length = glm::length(step);
  // Guards the division by length in the ray's direction.
  if (length < 1e-6f) return;
  const glm::vec3 from = transform().position();
  RaycastHit hit;
  // The ray reaches one radius beyond the step because the position is the centre and the surface
  // touches first.
  if (PhysicsWorld::of(engine()).raycast(Ray{from, step / length}, hit, length + radius, mask)) {
    transform().setPosition(hit.point + hit.normal * radius);
    // With the default bounciness a hit at speed 3 leaves 0.9, which is under 1 and ends the
    // flight.
    velocity = glm::reflect(velocity, hit.normal) * bounciness;
    if (glm::length(velocity) < 1.0f) resting_ = true;
  } else {
    transform().setPosition(from + step);
  }
}

GameObject& spawnGrenade(Engine& engine, const GrenadeSpec& spec) {
  GameObject& g = engine.create("Grenade");
  g.setLayer(layers::Projectile);
  g.transform().localPosition = spec.from;
  g.transform().localScale = glm::vec3(0.16f);
  g.add<Shape>().kind = ShapeKind::Sphere;
  g.get<Shape>()->color = {0.2f, 0.3f, 0.15f, 1.0f};
  g.addWith<Projectile>([&](Projectile& p) { p.velocity = spec.velocity; });
  g.addWith<ExplosiveFuse>([&](ExplosiveFuse& f) {
    f.fuseTime = spec.fuseTime;
    f.radius = spec.radius;
    f.damage = spec.damage;
    f.hurtsEnemies = spec.hurtsEnemies;
    f.thrower = spec.thrower;
    f.sound = spec.sound;
  });
  return g;
}

GameObject& GrenadeThrower::throwGrenade() {
  ++thrown_;
  GrenadeSpec spec;
  spec.from = transform().position() + transform().forward() * 0.6f;
  spec.velocity = transform().forward() * throwSpeed + glm::vec3(0, lift, 0);
  spec.fuseTime = fuseTime;
  spec.radius = radius;
  spec.damage = damage;
  spec.thrower = owner;
  spec.sound = explosionSound;
  return spawnGrenade(engine(), spec);
}

void GrenadeThrower::update() {
  if (const ShooterPlayer* p = owner.get(); p && p->dead()) return;
  if (VirtualInput::of(engine()).getButtonDown(buttonName)) throwGrenade();
}

}  // namespace eng
