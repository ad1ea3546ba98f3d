// The player's read-outs during a mission: health as a whole number and the
// name of the weapon in hand.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/shooter/WeaponInventory.h"
#include "platform/ui/Widgets.h"

namespace game {

class PlayerHud : public eng::Behaviour<PlayerHud> {
 public:
  eng::Ref<eng::ShooterPlayer> player;
  eng::Ref<eng::WeaponInventory> weapons;
  eng::Ref<eng::ui::Text> health;
  eng::Ref<eng::ui::Text> weapon;

  void update() override;

 private:
  int shownHealth_ = -1;
};

}  // namespace game
