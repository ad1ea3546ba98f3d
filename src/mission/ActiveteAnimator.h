#pragma once

#include "platform/core/Component.h"

namespace game {

// Stands a seated character up when it enters this trigger volume: clears
// "Sit" on the entering object's animation controller.
class ActiveteAnimator : public eng::Behaviour<ActiveteAnimator> {
 public:
  void onTriggerEnter(eng::GameObject& other) override;
};

}  // namespace game
