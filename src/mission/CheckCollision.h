#pragma once

#include "platform/core/Component.h"

namespace game {

// Starts a level's second cut-scene when the agent walks into its trigger volume.
class CheckCollision : public eng::Behaviour<CheckCollision> {
 public:
  void onTriggerEnter(eng::GameObject& other) override;
};

}  // namespace game
