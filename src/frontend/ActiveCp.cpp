#include "frontend/ActiveCp.h"

namespace game {

void ActiveCp::onEnable() {
  if (auto* o = WeaponModels.get()) o->setActive(false);
  if (auto* o = Player.get()) o->setActive(false);
}

void ActiveCp::onDisable() {
  if (auto* screen = WeaponsScreen.get(); screen && screen->activeInHierarchy())
    if (auto* o = WeaponModels.get()) o->setActive(true);
  if (auto* screen = MainScreen.get(); screen && screen->activeInHierarchy())
    if (auto* o = Player.get()) o->setActive(true);
}

}  // namespace game
