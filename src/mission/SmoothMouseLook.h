// The touch-look camera: turns the player's view from the kit's look input
// with the saved sensitivity, keeps the pitch within limits, folds in the
// weapons' recoil, and eases the view towards the result at a rate that does
// not depend on the frame rate. Paused, it frees and shows the pointer.
// The mouse's own look (InputState's mouseLookX/Y) turns the view by the
// desktop settings' mouse sensitivity and invert-Y, and at once: the easing
// stays for touches unless the player asks for it on the mouse too.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/shooter/InputState.h"
#include "platform/shooter/LookControl.h"
#include "platform/shooter/ShooterPlayer.h"

namespace game {

// The pending recoil, the aiming and third-person switches, the player-moved
// time and the outputs inputY and horizontalDelta are the kit's LookControl
// fields, through which its camera and weapons reach this component.
class SmoothMouseLook : public eng::Behaviour<SmoothMouseLook, eng::LookControl> {
 public:
  float sensitivity = 4.0f;
  float sensitivityAmt = 4.0f;
  float minimumY = -85.0f;
  float maximumY = 85.0f;
  float rotationX = 0.0f;
  float rotationY = 0.0f;
  glm::quat xQuaternion{0.0f, 0.0f, 0.0f, 0.0f};
  glm::quat yQuaternion{0.0f, 0.0f, 0.0f, 0.0f};
  float smoothSpeed = 0.35f;
  glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool invertVerticalLook = false;
  bool tpIdleCamRotate = false;

  // The angle less whole turns (keeping its sign), then limited to [min, max].
  static float ClampAngle(float angle, float min, float max);
  void OnSliderValueChanged(float value);

  void start() override;
  void update() override;

  static const eng::MethodTable& methodTable();

 private:
  eng::Ref<eng::InputState> InputComponent;
  eng::Ref<eng::GameObject> playerObj;
  eng::Ref<eng::ShooterPlayer> ShooterPlayerComponent;
  float minimumX = -360.0f;
  float maximumX = 360.0f;
};

}  // namespace game
