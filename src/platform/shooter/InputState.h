// The player's controls as the rest of the kit reads them, set afresh from
// the on-screen input at every frame: fire, crouch and prone, look and walk.
// Other components may set the fire flag later in the same frame (auto-fire).
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace eng {

class InputState : public Behaviour<InputState> {
 public:
  bool firePress = false;   // the fire control counts as pressed this frame
  bool crouchHold = false;  // toggled by the crouch control
  bool proneHold = false;   // toggled by the prone control
  float lookX = 0.0f;       // this frame's look input: to the right
  float lookY = 0.0f;       // and up
  float mouseLookX = 0.0f;  // this frame's mouse look in counts: to the right
  float mouseLookY = 0.0f;  // and up
  float moveX = 0.0f;       // walking: to the right
  float moveY = 0.0f;       // and ahead

  std::string fireButton = "Fire";
  std::string crouchButton = "Crouch";
  std::string proneButton = "Prone";
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  void update() override;
};

}  // namespace eng
