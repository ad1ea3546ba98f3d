#pragma once

#include "platform/core/Component.h"

namespace game {

// Moves the player under the open canopy: a plain descent, or, with
// ControlPlayer, steered by the on-screen joystick with a push from "Boost".
class ParachuteController : public eng::Behaviour<ParachuteController> {
 public:
  float moveSpeed = 10.0f;  // units per second, forward or back
  float turnSpeed = 50.0f;  // degrees per second
  bool ControlPlayer = false;

  static constexpr float kSinkRate = 2.0f;
  static constexpr float kBoostSinkRate = 4.0f;  // only in the frame "Boost" goes down

  void update() override;

 private:
  void CheckUserInput();
};

}  // namespace game
