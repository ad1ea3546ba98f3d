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
    if (eng::GameObject* o = ref.get()) o->setActive(false);
}

}  // namespace game
