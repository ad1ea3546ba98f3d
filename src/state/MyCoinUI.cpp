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
  if (eng::ui::Text* t = grenades.get()) grenadesText_.show(t, Prefs(*this).getInt("wAmmo12", 0));
  if (eng::ui::Text* t = medikits.get()) medikitsText_.show(t, Prefs(*this).getInt("wAmmo13", 0));
}

const eng::MethodTable& MyCoinUI::methodTable() {
  static const eng::MethodTable t{eng::method("UpdateCoins_UI", &MyCoinUI::UpdateCoins_UI)};
  return t;
}

}  // namespace game
