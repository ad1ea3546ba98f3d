/*
 * Casts a ray through the middle of the view each frame and sets the input's fire press while it
 * hits the named target. Nothing here clears the press again.
 */
#include "mission/Autofire.h"

#include "platform/core/Engine.h"

namespace game {

void Autofire::start() { cam = eng::Ref<eng::Camera>(object().get<eng::Camera>()); }

void Autofire::update() {
  const eng::Camera* c = cam.get();
  if (!c) return;
  if (!eng::PhysicsWorld::of(engine()).raycast(c->viewportRay({0.5f, 0.5f}), hit)) return;
  if (hit.object()->name() == "FighterInterceptor") {
    log("true");
    if (eng::InputState* input = _InputState.get()) input->firePress = true;
  } else {
    log("I'm looking at nothing!");
  }
}

}  // namespace game
