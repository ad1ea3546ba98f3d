#include "mission/SetPosition.h"

#include "platform/physics/Collider.h"

namespace game {

void SetPosition::SetPositionPlayer() {
  eng::GameObject* p = Player.get();
  if (!p) return;
  p->transform().setPosition(transform().position());
  p->transform().setRotation(transform().rotation());
  for (eng::Collider* c : p->getAll<eng::Collider>()) c->syncTransform();
}

const eng::MethodTable& SetPosition::methodTable() {
  static const eng::MethodTable t{eng::method("SetPositionPlayer", &SetPosition::SetPositionPlayer)};
  return t;
}

}  // namespace game
