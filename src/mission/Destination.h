#pragma once

#include "platform/core/Component.h"

namespace game {

// The goal marker of a mission: the player reaching its trigger volume ends
// the mission through the level's "EndMission".
class Destination : public eng::Behaviour<Destination> {
 public:
  void onTriggerEnter(eng::GameObject& other) override;
};

}  // namespace game
