/*
 * Runs two independent steps each frame, the aim indicator and then the recoil, each skipped while
 * its reference is unset.
 */
#include "platform/shooter/CameraRig.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/LookControl.h"

namespace eng {

void CameraRig::update() {
  if (GameObject* indicator = aimIndicator.get()) {
    if (const Camera* cam = object().get<Camera>()) {
      RaycastHit hit;
      if (PhysicsWorld::of(engine()).raycast(cam->viewportRay({0.5f, 0.5f}), hit)) {
        const std::string& tag = hit.object()->tag();
        indicator->setActive(tag == "FighterInterceptor" || tag == "Flesh");
      }
    }
  }
  if (LookControl* l = look.get()) {
    // Capped at 1: at 6 a second, a frame of 0.5 s gives 3 and would throw the recoil past zero.
    const float k = std::min(1.0f, recoilRecovery * static_cast<float>(engine().time().deltaTime));
    l->recoilX -= l->recoilX * k;
    l->recoilY -= l->recoilY * k;
  }
}

}  // namespace eng
