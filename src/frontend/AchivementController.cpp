#include "frontend/AchivementController.h"

#include "state/Balances.h"
#include "state/Prefs.h"

namespace game {

namespace {

void show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

void AchivementController::onEnable() {
  LevelNumber = Prefs(*this).getInt("LevelNumber", 0);
  invoke("ShowAchivement", kDelaySeconds);
}

void AchivementController::showReward(std::size_t firstBadge) {
  for (std::size_t i = firstBadge; i < firstBadge + 2 && i < AchivementObject.size(); ++i)
    show(AchivementObject[i], true);
  show(OtherAchivementsObjects, true);
}

void AchivementController::ShowAchivement() {
  eng::SaveStore& prefs = Prefs(*this);
  // Each reward's marker and what it gives are saved together.
  prefs.transaction([&] {
    if (LevelNumber == 1 && prefs.getInt("WPrice0", 3000) != 0) {
      show(Canvasdialgues, false);
      show(OtherCanvas, false);
      prefs.setInt("WPrice0", 0);
      prefs.setInt("Equiped", 0);
      showReward(0);
      prefs.setInt("LoadWeapons", 1);
      prefs.setInt("Equipment", 1);
    }
    if (LevelNumber == 2 && prefs.getInt("Grenade", 3000) != 0) {
      show(Canvasdialgues, false);
      show(OtherCanvas, false);
      prefs.setInt("Grenade", 0);
      showReward(2);
      prefs.setInt("LoadWeapons", 1);
      addToCount(prefs, "wAmmo12", 1);
    }
  });
}

const eng::MethodTable& AchivementController::methodTable() {
  static const eng::MethodTable t{eng::method("ShowAchivement", &AchivementController::ShowAchivement)};
  return t;
}

}  // namespace game
