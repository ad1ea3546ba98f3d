/*
 * Copies the stored counts into the labels. The three balances come through the wallet and keep
 * their last text while there is none; grenades and medkits are read from the store directly.
 */
#include "state/MyCoinUI.h"

#include <string>

#include "state/MyCoinManager.h"
#include "state/Prefs.h"

namespace game {

void MyCoinUI::UpdateCoins_UI() {
  const MyCoinManager* wallet = MyCoinManager::Instance;
  if (wallet) {
    coinsText_.show(coins.get(), wallet->GetCoins());
    goldText_.show(Gold.get(), wallet->GetGold());
    energyText_.show(Energy.get(), wallet->GetEnergy());
  }
  // The label is checked first, so an empty one costs no store read.
  if (eng::ui::Text* t = grenades.get()) grenadesText_.show(t, save::get(Prefs(*this), save::kGrenades));
  if (eng::ui::Text* t = medikits.get()) medikitsText_.show(t, save::get(Prefs(*this), save::kMedkits));
}

const eng::MethodTable& MyCoinUI::methodTable() {
  static const eng::MethodTable t{eng::method("UpdateCoins_UI", &MyCoinUI::UpdateCoins_UI)};
  return t;
}

}  // namespace game
