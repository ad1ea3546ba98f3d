// An enemy that fights back: it stands or walks its patrol, notices the
// player within its sight range when nothing solid is in between, turns to
// face them and fires at intervals, each shot hitting with its hit chance.
// A player who is not in play (ShooterPlayer::inPlay) is never noticed, so
// enemies hold their fire until the game hands the player control.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace eng {

class ShooterPlayer;

class EnemyAI : public Behaviour<EnemyAI> {
 public:
  float sightRange = 35.0f;
  float fireInterval = 1.5f;
  float hitChance = 0.3f;
  float damage = 6.0f;
  float turnSpeed = 180.0f;  // degrees per second
  float walkSpeed = 1.5f;
  float eyeHeight = 1.6f;
  float sightCheckInterval = 0.25f;
  float aimTolerance = 12.0f;  // degrees off the player at which it may fire
  std::vector<glm::vec3> patrolPoints;  // world points walked in turn, when not fighting
  LayerMask sightBlockers = kDefaultRaycastLayers & ~(layerBit(layers::Enemy) | layerBit(layers::Player));
  Ref<ShooterPlayer> target;  // the player; found in the scene when empty
  ClipRef shotSound;  // heard from where the enemy stands
  ClipRef missSound;  // a shot that misses whizzes past the player

  bool seesTarget() const { return sees_; }
  int shotsFired() const { return shots_; }
  int hits() const { return hits_; }

  void start() override;
  void update() override;

 private:
  bool checkSight(const ShooterPlayer& player, glm::vec3 feet) const;
  // Turns from `from` towards `point` by at most this frame's share; returns the angle left.
  float turnTowards(glm::vec3 from, glm::vec3 point, float dt);

  bool sees_ = false;
  double nextSightCheck_ = 0.0;
  double nextShotAt_ = 0.0;
  std::size_t patrolIndex_ = 0;
  int shots_ = 0;
  int hits_ = 0;
};

}  // namespace eng
