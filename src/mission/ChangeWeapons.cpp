/*
 * Flips between two inventory numbers on each button press. current_weapon holds the place in the
 * pair, 1 or 2, not an inventory number, so either number can be changed without disturbing it.
 */
#include "mission/ChangeWeapons.h"

#include "platform/core/Engine.h"
#include "platform/input/VirtualInput.h"

namespace game {

void ChangeWeapons::update() {
  if (eng::VirtualInput::of(engine()).getButtonDown("Next Weapon")) ChangeWeapon();
}

void ChangeWeapons::ChangeWeapon() {
  eng::WeaponInventory* inventory = _WeaponInventory.get();
  if (current_weapon == 1) {
    // The place flips even when there is no inventory to select from.
    if (inventory) startSequence(inventory->selectWeapon(weapon_2, false, false));
    log(std::to_string(weapon_2) + "___weapon_2");
    current_weapon = 2;
  } else if (current_weapon == 2) {
    if (inventory) startSequence(inventory->selectWeapon(weapon_1, false, false));
    log(std::to_string(weapon_1) + "___weapon_1");
    current_weapon = 1;
  }
}

const eng::MethodTable& ChangeWeapons::methodTable() {
  static const eng::MethodTable t{eng::method("ChangeWeapon", &ChangeWeapons::ChangeWeapon)};
  return t;
}

}  // namespace game
