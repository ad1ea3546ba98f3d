/*
 * Picks the first screen from saved flags, then answers button presses by showing other panels. A
 * routing flag is cleared as it is used, so it steers one start. When another screen takes over,
 * at a routed start or on Play, this panel's object switches itself off; the settings, policy and
 * wheel open while it stays active.
 */
#include "frontend/Menu.h"

#include "frontend/FrontServices.h"
#include "frontend/Lottery.h"
#include "frontend/SoundsManager.h"
#include "platform/core/Engine.h"
#include "state/Prefs.h"

namespace game {

void Menu::start() {
  EquipeExplosives();
  // Comes after the grant, which sets the medkits to 2 instead of adding: a prize of 2 medkits
  // paid first would be overwritten, leaving 2 and not 4.
  Lottery::PayUnfinishedSpin(*this);
  eng::SaveStore& prefs = Prefs(*this);
  save::set(prefs, save::kBriefingOpen, 0);
  // If both flags are 1, the armory wins and the map's flag stays set for a later start.
  if (save::get(prefs, save::kOpenArmory) == 1) {
    show(weaponsScreen, true);
    save::set(prefs, save::kOpenArmory, 0);
  } else if (save::get(prefs, save::kOpenMissionMap) == 1) {
    show(MissionsScreen, true);
    save::set(prefs, save::kOpenMissionMap, 0);
  } else {
    if (save::get(prefs, save::kConsentAsked) != 0) {
      show(Player, true);
    } else {
      save::set(prefs, save::kConsentAsked, 1);
      show(gdprsettings, true);
      show(languages, true);
    }
    return;
  }
  engine().time().timeScale = 1.0;
  object().setActive(false);
}

void Menu::EquipeExplosives() {
  eng::SaveStore& prefs = Prefs(*this);
  if (save::get(prefs, save::kFirstRunGrantGiven) == 1) return;
  // Counts and flag are saved together, so a grant is not repeated over items already used.
  prefs.transaction([&] {
    save::set(prefs, save::kGrenades, 2);
    save::set(prefs, save::kMedkits, 2);
    save::set(prefs, save::kFirstRunGrantGiven, 1);
  });
}

void Menu::ActivePlayer() { show(Player, true); }

void Menu::Play() {
  PlayButtonSound();
  show(weaponModels, true);
  show(weaponsScreen, true);
  object().setActive(false);
}

void Menu::OpenUrl(std::string url) {
  PlayButtonSound();
  openWebAddress(*this, url);
}

void Menu::ShowAd() { showInterstitialAd(); }

void Menu::ShowLottery() {
  PlayButtonSound();
  const eng::GameObject* wheel = Lottery.get();
  if (!wheel) return;
  // The copy hangs under this object so that the wheel's upward "ActivePlayer" message arrives
  // here when it closes.
  eng::GameObject& copy = engine().instantiate(*wheel, &object());
  // The template stays hidden so that it never runs; its copy is the wheel.
  copy.setActive(true);
}

void Menu::OpenPolicyScreen() {
  PlayButtonSound();
  show(gdprsettings, true);
}

void Menu::OpenSettingsScreen() {
  PlayButtonSound();
  show(SettingsScreen, true);
}

void Menu::PlayButtonSound() { playButtonClick(); }

const eng::MethodTable& Menu::methodTable() {
  static const eng::MethodTable t{
      eng::method("EquipeExplosives", &Menu::EquipeExplosives),
      eng::method("ActivePlayer", &Menu::ActivePlayer),
      eng::method("Play", &Menu::Play),
      eng::method("OpenUrl", &Menu::OpenUrl),
      eng::method("ShowAd", &Menu::ShowAd),
      eng::method("ShowLottery", &Menu::ShowLottery),
      eng::method("OpenPolicyScreen", &Menu::OpenPolicyScreen),
      eng::method("OpenSettingsScreen", &Menu::OpenSettingsScreen),
      eng::method("PlayButtonSound", &Menu::PlayButtonSound),
  };
  return t;
}

}  // namespace game
