#include "frontend/SelectionPannel.h"

#include <algorithm>

#include "frontend/FrontServices.h"
#include "frontend/SoundsManager.h"
#include "state/MyCoinManager.h"
#include "state/Prefs.h"

namespace game {

void SelectionPannel::onEnable() {
  EnemiesToKillText();
  // An "Equiped" outside the icon list (a damaged save) shows weapon 0, the
  // weapon an empty save equips.
  if (WeaponIcons.empty()) return;
  int equipped = save::get(Prefs(*this), save::kEquippedWeapon);
  if (equipped < 0 || equipped >= static_cast<int>(WeaponIcons.size())) equipped = 0;
  if (eng::ui::Image* icon = WeaponIcon_Image.get()) {
    icon->sprite = WeaponIcons[static_cast<std::size_t>(equipped)];
    icon->setNativeSize();
  }
}

void SelectionPannel::EnemiesToKillText() {
  eng::ui::Text* label = EnemiesToKill.get();
  if (!label || Levels.empty()) return;
  // "LevelNumber" is 0 until a mission is chosen on the map; that and any
  // number outside the missions shows the nearest mission, as the mission
  // scene's content lookup does.
  const int last = static_cast<int>(Levels.size());
  const int n = std::clamp(save::get(Prefs(*this), save::kLevelNumber), 1, last);
  label->text = std::to_string(Levels[static_cast<std::size_t>(n - 1)].numberOfEnemies);
}

void SelectionPannel::OpenWeapons() {
  save::set(Prefs(*this), save::kBriefingOpen, 1);
  show(WeaponsScreen, true);
  show(WeaponsModels, true);
  object().setActive(false);
}

void SelectionPannel::Play() {
  if (MyCoinManager* wallet = MyCoinManager::Instance) {
    const int e = wallet->GetEnergy();
    Prefs(*this).transaction([&] {
      wallet->AddEnergy(-kMissionEnergy);
      if (e <= kRefillAtOrBelow) wallet->SetEnergy(kRefilledEnergy);
    });
  }
  show(EnergyLoss, true);
  // The loading wait: a delayed call rather than a timed sequence, because
  // a sequence stops when the panel is hidden (its Armory or Back button
  // within the second) and the energy would be paid for no mission. A
  // delayed call runs to its end unless the panel's object is destroyed.
  invoke("LoadingWait", kLoadingWaitSeconds);
  showInterstitialAd();
}

void SelectionPannel::LoadingWait() {
  show(LoadingScreen, true);
  showInterstitialAd();
}

void SelectionPannel::PlayButtonSound() { playButtonClick(); }

void SelectionPannel::buyWithGold(int cost, int amount, const save::Key<std::int32_t>& stock) {
  MyCoinManager* wallet = MyCoinManager::Instance;
  if (!wallet) return;
  const int g = wallet->GetGold();
  if (g < cost) return;
  eng::SaveStore& prefs = Prefs(*this);
  prefs.transaction([&] {
    wallet->AddGold(-cost);
    save::add(prefs, stock, amount);
  });
}

void SelectionPannel::BuyGrenadesWithGold() { buyWithGold(kGrenadePackGold, kGrenadePack, save::kGrenades); }

void SelectionPannel::BuyMediPackWithGold() { buyWithGold(kMedkitPackGold, kMedkitPack, save::kMedkits); }

const eng::MethodTable& SelectionPannel::methodTable() {
  static const eng::MethodTable t{
      eng::method("EnemiesToKillText", &SelectionPannel::EnemiesToKillText),
      eng::method("OpenWeapons", &SelectionPannel::OpenWeapons),
      eng::method("Play", &SelectionPannel::Play),
      eng::method("PlayButtonSound", &SelectionPannel::PlayButtonSound),
      eng::method("BuyGrenadesWithGold", &SelectionPannel::BuyGrenadesWithGold),
      eng::method("BuyMediPackWithGold", &SelectionPannel::BuyMediPackWithGold),
      eng::method("LoadingWait", &SelectionPannel::LoadingWait),
  };
  return t;
}

}  // namespace game
