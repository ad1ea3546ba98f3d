#include "state/MyCoinUI.h"

#include <string>

#include "state/MyCoinManager.h"
#include "state/Prefs.h"

namespace game {

void MyCoinUI::UpdateCoins_UI() {
  const MyCoinManager* wallet = MyCoinManager::Instance;
  if (wallet) {
    if (auto* t = coins.get()) t->text = std::to_string(wallet->GetCoins());
    if (auto* t = Gold.get()) t->text = std::to_string(wallet->GetGold());
    if (auto* t = Energy.get()) t->text = std::to_string(wallet->GetEnergy());
  }
  if (auto* t = grenades.get()) t->text = std::to_string(save::get(Prefs(*this), save::kGrenades));
  if (auto* t = medikits.get()) t->text = std::to_string(save::get(Prefs(*this), save::kMedkits));
}

const eng::MethodTable& MyCoinUI::methodTable() {
  static const eng::MethodTable t{eng::method("UpdateCoins_UI", &MyCoinUI::UpdateCoins_UI)};
  return t;
}

}  // namespace game
