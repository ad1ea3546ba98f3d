/*
 * Copies this object's position and rotation, but not its scale, onto the referenced player; an
 * empty reference makes the call do nothing.
 */
#include "mission/SetPosition.h"


namespace game {

void SetPosition::SetPositionPlayer() {
  eng::GameObject* p = Player.get();
  if (!p) return;
  p->transform().setPosition(transform().position());
  p->transform().setRotation(transform().rotation());
}

const eng::MethodTable& SetPosition::methodTable() {
  static const eng::MethodTable t{eng::method("SetPositionPlayer", &SetPosition::SetPositionPlayer)};
  return t;
}

}  // namespace game
