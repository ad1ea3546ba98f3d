// What the kit's camera and weapons ask of the component that turns the
// player's view: the recoil they add, the switches they set, and the outputs
// they read. The game's look component derives from it.
#pragma once

#include "platform/core/Component.h"

namespace eng {

class LookControl : public Component {
 public:
  float recoilX = 0.0f;          // pending horizontal recoil, degrees
  float recoilY = 0.0f;          // pending vertical recoil, degrees
  bool dzAiming = false;         // look input leaves yaw and pitch alone
  bool thirdPerson = false;      // the view object is not turned
  float playerMovedTime = 0.0f;  // game time at which the player was last moved abruptly
  float inputY = 0.0f;           // output: pitch including recoil
  float horizontalDelta = 0.0f;  // output: yaw change of the last frame, degrees

 protected:
  LookControl() = default;
  LookControl(const LookControl&) = default;
};

}  // namespace eng
