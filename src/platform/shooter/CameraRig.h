// The player's camera: it names the player object, lets the view's pending
// recoil recover, and runs the aim indicator. Each frame a ray from the
// camera through the middle of its view shows the indicator over a collider
// tagged "FighterInterceptor" or "Flesh", hides it over any other collider,
// and leaves it as it was when the ray hits nothing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {

class GameObject;
class LookControl;

class CameraRig : public Behaviour<CameraRig> {
 public:
  Ref<GameObject> playerObj;
  Ref<GameObject> aimIndicator;
  Ref<LookControl> look;
  float recoilRecovery = 6.0f;  // share of the pending recoil recovered per second

  void update() override;
};

}  // namespace eng
