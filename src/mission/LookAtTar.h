#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// Keeps its object facing a target every frame (turrets, watchers, signs).
class LookAtTar : public eng::Behaviour<LookAtTar> {
 public:
  eng::Ref<eng::GameObject> target;
  void update() override;
};

}  // namespace game
