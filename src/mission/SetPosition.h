// A level's start point: puts the player at its place, facing its way.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class SetPosition : public eng::Behaviour<SetPosition> {
 public:
  eng::Ref<eng::GameObject> Player;  // the object to place (its transform)

  void SetPositionPlayer();
  static const eng::MethodTable& methodTable();
};

}  // namespace game
