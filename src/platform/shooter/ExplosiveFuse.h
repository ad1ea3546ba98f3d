// The explosive of a projectile (a grenade, a missile). Once enabled it waits
// its fuse time and detonates: every enemy within the radius takes damage
// through its nearest body part, falling off with distance, unless
// `hurtsEnemies` is off (an enemy's grenade), and so does the player when
// `hurtsPlayer` is set. The blast is heard far off and shown by the scene's
// effects; the projectile is gone a moment later.
#pragma once

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace eng {

class ShooterPlayer;

class ExplosiveFuse : public Behaviour<ExplosiveFuse> {
 public:
  float fuseTime = 2.5f;
  float radius = 6.0f;
  float damage = 200.0f;  // at the centre of the blast
  bool hurtsPlayer = true;
  bool hurtsEnemies = true;
  float reach = 120.0f;  // how far the blast is heard
  LayerMask mask = kAllLayers;
  Ref<ShooterPlayer> thrower;
  ClipRef sound;  // the blast, heard from where it goes off

  ExplosiveFuse() = default;
  // A copy of a burning fuse is a fresh one: it lights when it is enabled.
  ExplosiveFuse(const ExplosiveFuse& o)
      : Behaviour(o), fuseTime(o.fuseTime), radius(o.radius), damage(o.damage), hurtsPlayer(o.hurtsPlayer),
        hurtsEnemies(o.hurtsEnemies), reach(o.reach), mask(o.mask), thrower(o.thrower), sound(o.sound) {}

  void onEnable() override;
  void Detonate();
  bool exploded() const { return exploded_; }

  static const MethodTable& methodTable();

 private:
  Sequence Burn();
  Sequence Vanish();
  bool lit_ = false;
  bool exploded_ = false;
};

}  // namespace eng
