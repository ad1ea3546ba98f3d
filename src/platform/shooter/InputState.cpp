/*
 * Copies the on-screen controls into plain fields at each update, turning crouch and prone presses
 * into toggles.
 */
#include "platform/shooter/InputState.h"

#include "platform/core/Engine.h"
#include "platform/input/VirtualInput.h"

namespace eng {

void InputState::update() {
  const VirtualInput& in = VirtualInput::of(engine());
  firePress = in.getButton(fireButton);
  // Switching one posture on clears the other, so pressing prone while crouched leaves only
  // proneHold set.
  if (in.getButtonDown(crouchButton)) {
    crouchHold = !crouchHold;
    if (crouchHold) proneHold = false;
  }
  if (in.getButtonDown(proneButton)) {
    proneHold = !proneHold;
    if (proneHold) crouchHold = false;
  }
  lookX = in.lookDelta().x;
  lookY = in.lookDelta().y;
  mouseLookX = in.mouseLookDelta().x;
  mouseLookY = in.mouseLookDelta().y;
  moveX = in.getAxis(horizontalAxis);
  moveY = in.getAxis(verticalAxis);
}

}  // namespace eng
