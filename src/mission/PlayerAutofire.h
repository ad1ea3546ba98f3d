// Turns the player's auto-fire on while its level is live. The levels with
// fighter planes carry one, so that the gun fires by itself at the planes
// there and nowhere else (in the other missions the auto-fire's per-frame
// aim test would only ever find walls and ground).
#pragma once

#include "mission/Autofire.h"
#include "platform/core/Component.h"

namespace game {

class PlayerAutofire : public eng::Behaviour<PlayerAutofire> {
 public:
  eng::Ref<Autofire> autofire;  // on the player's camera (set in the scene)

  void onEnable() override;
  void onDisable() override;
};

}  // namespace game
