#include "frontend/AchivementController.h"

#include "state/Prefs.h"

namespace game {

namespace {

// Weapon 0's price as the reward reads it while the key is absent: any
// non-zero value, so that a new save gets the reward.
constexpr int kNotYetGiven = 3000;

}  // namespace

void AchivementController::onEnable() {
  LevelNumber = save::get(Prefs(*this), save::kLevelNumber);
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
    if (LevelNumber == 1 && save::get(prefs, save::kWeaponPrice.at(0).orElse(kNotYetGiven)) != 0) {
      show(Canvasdialgues, false);
      show(OtherCanvas, false);
      save::set(prefs, save::kWeaponPrice.at(0), 0);
      save::set(prefs, save::kEquippedWeapon, 0);
      showReward(0);
      save::set(prefs, save::kOpenArmory, 1);
      save::set(prefs, save::kArmoryWeaponEquipped, 1);
    }
    if (LevelNumber == 2 && save::get(prefs, save::kGrenadeRewardPending) != 0) {
      show(Canvasdialgues, false);
      show(OtherCanvas, false);
      save::set(prefs, save::kGrenadeRewardPending, 0);
      showReward(2);
      save::set(prefs, save::kOpenArmory, 1);
      save::add(prefs, save::kGrenades, 1);
    }
  });
}

const eng::MethodTable& AchivementController::methodTable() {
  static const eng::MethodTable t{eng::method("ShowAchivement", &AchivementController::ShowAchivement)};
  return t;
}

}  // namespace game
