/*
 * Hides two models while the panel is enabled and, on disable, shows each again if its own screen
 * is active.
 */
#include "frontend/ActiveCp.h"

namespace game {

void ActiveCp::onEnable() {
  show(WeaponModels, false);
  show(Player, false);
}

void ActiveCp::onDisable() {
  if (auto* screen = WeaponsScreen.get(); screen && screen->activeInHierarchy())
    show(WeaponModels, true);
  if (auto* screen = MainScreen.get(); screen && screen->activeInHierarchy())
    show(Player, true);
}

}  // namespace game
