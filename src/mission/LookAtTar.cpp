/*
 * Turns its object towards the target's current position on each update; without a target the
 * rotation is left alone.
 */
#include "mission/LookAtTar.h"

namespace game {

void LookAtTar::update() {
  if (eng::GameObject* t = target.get()) transform().lookAt(t->transform().position());
}

}  // namespace game
