#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// Sends the walker on its object to where its target stands when the
// component first runs; a target that moves later is not followed.
class MoveDestination : public eng::Behaviour<MoveDestination> {
 public:
  eng::Ref<eng::GameObject> Target;
  void start() override;
};

}  // namespace game
