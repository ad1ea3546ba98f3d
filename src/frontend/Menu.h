// The main menu panel of the scene "Main". At every start of the scene it
// decides which screen the player sees first (the armory or the mission map
// when a routing flag asks for it, the consent and language panels on the
// very first start, else the main menu with the player's model), makes the
// first-run grant of grenades and medkits, and offers the menu's buttons.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class Menu : public eng::Behaviour<Menu> {
 public:
  eng::Ref<eng::GameObject> gdprsettings;
  eng::Ref<eng::GameObject> SettingsScreen;
  eng::Ref<eng::GameObject> languages;
  eng::Ref<eng::GameObject> Player;
  eng::Ref<eng::GameObject> weaponModels;
  eng::Ref<eng::GameObject> weaponsScreen;
  eng::Ref<eng::GameObject> MissionsScreen;
  eng::Ref<eng::GameObject> Lottery;

  void EquipeExplosives();
  void ActivePlayer();
  void Play();
  void OpenUrl(std::string url);
  void ShowAd();
  void ShowLottery();
  void OpenPolicyScreen();
  void OpenSettingsScreen();
  void PlayButtonSound();

  void start() override;
  static const eng::MethodTable& methodTable();
};

}  // namespace game
