/*
 * Sends StartCutScene2 up from its own object when something named Agent enters.
 */
#include "mission/CheckCollision.h"

#include "platform/core/GameObject.h"

namespace game {

void CheckCollision::onTriggerEnter(eng::GameObject& other) {
  if (other.name() != "Agent") return;
  log("CollisionChecked");
  object().sendMessageUpwards("StartCutScene2");
}

}  // namespace game
