/*
 * Passes its own enabling and disabling on to the referenced Autofire; an unset reference is
 * skipped.
 */
#include "mission/PlayerAutofire.h"

namespace game {

void PlayerAutofire::onEnable() {
  if (Autofire* a = autofire.get()) a->setEnabled(true);
}

void PlayerAutofire::onDisable() {
  if (Autofire* a = autofire.get()) a->setEnabled(false);
}

}  // namespace game
