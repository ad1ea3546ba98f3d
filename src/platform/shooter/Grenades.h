// Grenades: the player's, thrown from the view by pressing "Throw Grenade",
// and the enemies'. A grenade flies, bounces off what it hits and explodes
// when its fuse runs out.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace eng {

class Engine;
class GameObject;
class ShooterPlayer;

// Ballistic flight: falls, bounces off colliders, comes to rest.
class Projectile : public Behaviour<Projectile> {
 public:
  glm::vec3 velocity{0.0f};
  float gravity = 9.81f;
  float radius = 0.08f;
  float bounciness = 0.3f;
  LayerMask mask = kDefaultRaycastLayers & ~(layerBit(layers::Player) | layerBit(layers::Projectile));
  bool resting() const { return resting_; }
  void update() override;

 private:
  bool resting_ = false;
};

// A grenade on its way, as spawnGrenade makes it.
struct GrenadeSpec {
  glm::vec3 from{0.0f};
  glm::vec3 velocity{0.0f};
  float fuseTime = 2.5f;
  float radius = 6.0f;
  float damage = 220.0f;
  bool hurtsEnemies = true;     // an enemy's grenade spares its comrades
  Ref<ShooterPlayer> thrower;   // the player, for the player's own
  ClipRef sound;                // its blast
};
GameObject& spawnGrenade(Engine& engine, const GrenadeSpec& spec);

class GrenadeThrower : public Behaviour<GrenadeThrower> {
 public:
  std::string buttonName = "Throw Grenade";
  float throwSpeed = 14.0f;
  float lift = 4.0f;
  float fuseTime = 2.5f;
  float radius = 6.0f;
  float damage = 220.0f;
  Ref<ShooterPlayer> owner;
  ClipRef explosionSound;

  // Throws one now, from this object along its forward axis.
  GameObject& throwGrenade();
  int thrown() const { return thrown_; }
  void update() override;

 private:
  int thrown_ = 0;
};

}  // namespace eng
