#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// Moves the player under the open canopy: a plain descent, or, with
// ControlPlayer, steered by the on-screen joystick with a push from "Boost".
class ParachuteController : public eng::Behaviour<ParachuteController> {
 public:
  float moveSpeed = 10.0f;  // units per second, forward or back
  float turnSpeed = 50.0f;  // degrees per second
  bool ControlPlayer = false;
  // With ControlPlayer: the on-screen stick (and "Boost" button) the player
  // steers with, shown while this canopy is open; the mission's own
  // controls are not up during the intro.
  eng::Ref<eng::GameObject> SteeringControls;

  static constexpr float kSinkRate = 2.0f;
  static constexpr float kBoostSinkRate = 4.0f;  // only in the frame "Boost" goes down

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void CheckUserInput();
};

}  // namespace game
