// The player character: health out of 100, healing, invulnerability,
// walking from the input state with collision against the level, crouch and
// prone, and death. Its death and its head-shot kills are events: what
// follows (the failed screen, the saved statistics) is the game's to decide.
//
// It also keeps what the fight did to it, for the screen's damage flash and
// for the bot's figures: the last hit (how much, from where, when), the
// damage taken and the shots fired at it.
#pragma once

#include <glm/vec3.hpp>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/shooter/Damage.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class GameObject;
class InputState;
class LookControl;

enum class Posture { Standing, Crouching, Prone };

class ShooterPlayer : public Behaviour<ShooterPlayer> {
 public:
  float hitPoints = 100.0f;
  float maximumHitPoints = 100.0f;
  bool invulnerable = false;
  // Whether the game has handed the player control. Until it does (a
  // mission's intro: the level not yet started, the controls not yet the
  // player's), enemies hold their fire and the consumables are not used.
  // The kit's one gate for that: every enemy's firing checks it.
  bool inPlay = true;

  float walkSpeed = 4.5f;
  float crouchSpeed = 2.2f;
  float proneSpeed = 1.0f;
  float gravity = 20.0f;
  float standingEyeHeight = 1.6f;
  float crouchingEyeHeight = 1.0f;
  float proneEyeHeight = 0.4f;

  Ref<InputState> input;
  Ref<GameObject> view;  // the camera object: walking follows its heading, its height follows the posture
  Ref<LookControl> look;
  ui::UiEvent onDeath;
  ui::UiEvent onHeadShot;  // a head-shot kill by this player
  // The player's own cries, on `voice`; a hurt cry at most every kCryGap seconds.
  Ref<AudioSource> voice;
  ClipRef hurtSound;
  ClipRef deathSound;
  static constexpr double kCryGap = 0.5;

  struct Hurt {
    float amount = 0.0f;
    glm::vec3 origin{0.0f};
    DamageKind kind = DamageKind::Shot;
    double time = -1.0;  // game time of the hit; negative before the first
  };

  // Adds `amount`, up to the maximum. The flag is for hunger-and-thirst
  // healing, which this kit does not have.
  void heal(float amount, bool hungerThirst);
  // Damage from nowhere in particular (a script's hurt).
  void applyDamage(float amount);
  // Damage from a shot or a blast; its origin is where the screen shows it came from.
  void applyDamage(const DamageInfo& info);
  bool dead() const { return dead_; }
  int headShots() const { return headShots_; }
  void countHeadShot();
  glm::vec3 eyePosition() const;
  // Where the body's middle is: what an enemy aims at.
  glm::vec3 chestPosition() const;
  Posture posture() const;
  // Walking speed over the last frame, on the ground plane.
  glm::vec3 velocity() const { return velocity_; }

  // An enemy fired at this player (hit or not).
  void noteShotAt() { ++shotsAt_; }
  int shotsAt() const { return shotsAt_; }
  int hitsTaken() const { return hitsTaken_; }
  float damageTaken() const { return damageTaken_; }
  const Hurt& lastHurt() const { return lastHurt_; }

  void update() override;

 private:
  void die();
  bool dead_ = false;
  int headShots_ = 0;
  float verticalSpeed_ = 0.0f;
  double quietUntil_ = -1.0;
  glm::vec3 velocity_{0.0f};
  int shotsAt_ = 0;
  int hitsTaken_ = 0;
  float damageTaken_ = 0.0f;
  Hurt lastHurt_;
};

}  // namespace eng
