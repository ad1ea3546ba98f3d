// The player's weapons by slot number. Selecting a slot is a timed sequence
// (the new weapon is drawn for a moment before it can fire); while the input
// state's fire flag is set, the weapon in hand fires at its own interval,
// along a ray from the camera through the middle of the view. Each shot is
// heard by the enemies within its weapon's loudness and shown by the scene's
// effects (flash at the muzzle, tracer, impact); a hit on an enemy is kept
// for the hit marker, with its sound (its own for a head and for a kill).
// Its other sounds: each weapon's shot (takes in turn), the draw of a weapon,
// the click of the trigger pulled while no weapon is ready, and where a shot
// lands.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Visuals.h"
#include "platform/physics/Collider.h"
#include "platform/shooter/Damage.h"

namespace eng {

class InputState;
class LookControl;
class ShooterPlayer;

struct Weapon {
  std::string name;
  float damage = 25.0f;        // per hit, before the body part's multiplier
  float fireInterval = 0.25f;  // seconds between shots
  float range = 150.0f;
  float recoil = 1.0f;         // degrees of upward kick per shot
  ModelRef model = {};  // what it looks like in the player's hands
  std::vector<ClipRef> shotSounds = {};  // played in turn, so that fast fire does not repeat one take
  float loudness = 55.0f;      // how far enemies hear it
};

// What a shot sounds like where it lands: on an enemy, on a wall, on the ground.
struct ImpactSounds {
  ClipRef flesh;
  ClipRef hard;
  ClipRef ground;
};

class WeaponInventory : public Behaviour<WeaponInventory> {
 public:
  std::map<int, Weapon> weapons;
  float drawTime = 0.35f;
  Ref<InputState> input;
  Ref<Camera> camera;
  Ref<ShooterPlayer> owner;
  Ref<LookControl> look;
  Ref<MeshShape> model;  // the weapon in hand, shown as its weapon's model
  Ref<AudioSource> sound;
  ClipRef drawSound;
  ClipRef emptySound;
  ImpactSounds impactSounds;
  ClipRef hitClip;      // the hit marker's: a hit on an enemy
  ClipRef headHitClip;  // on its head
  ClipRef killClip;     // the hit that killed it
  LayerMask hitMask = kDefaultRaycastLayers & ~layerBit(layers::Player);

  // Puts the weapon of `slot` in the player's hands. The caller starts it as
  // a sequence of its own; the two flags are for off-hand throws, which this
  // kit does not have. An empty slot keeps the weapon in hand.
  Sequence selectWeapon(int slot, bool offhandThrow = false, bool offhandDone = false);
  int currentSlot() const { return currentSlot_; }
  const Weapon* current() const;
  // Drawn and ready to fire.
  bool ready() const { return ready_; }
  // One shot now, when the weapon is ready and its interval has passed.
  bool fire();
  int shotsFired() const { return shots_; }
  // The last shot that hit an enemy, and the game time it did.
  const HitOutcome& lastHit() const { return lastHit_; }
  double lastHitTime() const { return lastHitTime_; }
  int enemyHits() const { return enemyHits_; }

  void update() override;

 private:
  int currentSlot_ = -1;
  bool ready_ = false;
  double nextShotAt_ = 0.0;
  std::uint64_t selection_ = 0;
  int shots_ = 0;
  bool triggerHeld_ = false;
  HitOutcome lastHit_;
  double lastHitTime_ = -1.0;
  int enemyHits_ = 0;
};

}  // namespace eng
