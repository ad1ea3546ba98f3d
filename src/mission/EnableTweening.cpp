/*
 * Switches each tween on before playing it; disabling hides the listed objects but leaves the
 * tweens alone.
 */
#include "mission/EnableTweening.h"

namespace game {

void EnableTweening::onEnable() {
  for (const auto& ref : _TweenToEnable)
    if (eng::Tween* tween = ref.get()) {
      tween->setEnabled(true);
      tween->Play();
    }
}

void EnableTweening::onDisable() {
  for (const auto& ref : ObjectsToDisable)
    show(ref, false);
}

}  // namespace game
