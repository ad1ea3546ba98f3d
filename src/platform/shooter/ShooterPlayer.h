// The player character: health out of 100, healing, invulnerability,
// walking from the input state with collision against the level, crouch and
// prone, and death. Its death and its head-shot kills are events: what
// follows (the failed screen, the saved statistics) is the game's to decide.
#pragma once

#include <glm/vec3.hpp>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class GameObject;
class InputState;
class LookControl;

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

  // Adds `amount`, up to the maximum. The flag is for hunger-and-thirst
  // healing, which this kit does not have.
  void heal(float amount, bool hungerThirst);
  void applyDamage(float amount);
  bool dead() const { return dead_; }
  int headShots() const { return headShots_; }
  void countHeadShot();
  glm::vec3 eyePosition() const;

  void update() override;

 private:
  void die();
  bool dead_ = false;
  int headShots_ = 0;
  float verticalSpeed_ = 0.0f;
  double quietUntil_ = -1.0;
};

}  // namespace eng
