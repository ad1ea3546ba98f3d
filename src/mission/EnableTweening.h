#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/kits/Tween.h"

namespace game {

// Starts a set of tweens every time it is enabled and hides a set of objects
// every time it is disabled, so a level can replay a moment by switching it.
class EnableTweening : public eng::Behaviour<EnableTweening> {
 public:
  std::vector<eng::Ref<eng::Tween>> _TweenToEnable;
  std::vector<eng::Ref<eng::GameObject>> ObjectsToDisable;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace game
