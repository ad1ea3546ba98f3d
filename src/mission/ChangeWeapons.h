// Swapping between the two weapons carried into a mission with the on-screen
// "Next Weapon" control. The level set-up fills in both inventory numbers and
// selects the first; the first swap always goes to the second.
#pragma once

#include "platform/core/Component.h"
#include "platform/shooter/WeaponInventory.h"

namespace game {

class ChangeWeapons : public eng::Behaviour<ChangeWeapons> {
 public:
  int weapon_1 = 0;
  int weapon_2 = 1;
  eng::Ref<eng::WeaponInventory> _WeaponInventory;

  void update() override;
  void ChangeWeapon();
  int currentWeapon() const { return current_weapon; }

  static const eng::MethodTable& methodTable();

 private:
  int current_weapon = 1;
};

}  // namespace game
