#include "frontend/FirstRoute.h"

#include "state/Prefs.h"

namespace game {

void FirstRoute::onEnable() {
  const eng::SaveStore& prefs = Prefs(*this);
  if (eng::ui::LocalizedText* caption = exitCaption.get()) {
    // The armory's exit leads back to the briefing panel when that opened
    // it, else to the mission map.
    caption->key = save::get(prefs, save::kBriefingOpen) == 1 ? "armory.toBriefing" : "armory.toMissions";
    caption->refresh();
  }
  // Winning mission 1 unlocks mission 2.
  const bool firstTime = save::get(prefs, save::kUnlockedLevelNumber) <= 1;
  for (const eng::Ref<eng::GameObject>& sign : firstTimeSigns)
    if (eng::GameObject* o = sign.get()) o->setActive(firstTime);
}

}  // namespace game
