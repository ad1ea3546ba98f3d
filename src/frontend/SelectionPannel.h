// The briefing panel between the mission map and the mission: it shows the
// chosen mission's enemy total and the equipped weapon's icon, sells
// grenades and medkits for gold, leads to the armory and back, and starts
// the mission, which costs energy and brings up the loading screen.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"

namespace game {

// What the briefing needs of a mission: its enemy total.
struct BriefingLevel {
  int numberOfEnemies = 0;
};

class SelectionPannel : public eng::Behaviour<SelectionPannel> {
 public:
  static constexpr int kGrenadePackGold = 10;
  static constexpr int kGrenadePack = 3;
  static constexpr int kMedkitPackGold = 15;
  static constexpr int kMedkitPack = 3;
  static constexpr int kMissionEnergy = 5;
  static constexpr int kRefilledEnergy = 70;
  static constexpr int kRefillAtOrBelow = 9;
  static constexpr double kLoadingWaitSeconds = 1.0;

  eng::Ref<eng::GameObject> WeaponsScreen;
  eng::Ref<eng::GameObject> WeaponsModels;
  eng::Ref<eng::GameObject> LoadingScreen;
  eng::Ref<eng::GameObject> EnergyLoss;
  eng::Ref<eng::ui::Text> EnemiesToKill;
  eng::Ref<eng::ui::Image> WeaponIcon_Image;
  std::vector<eng::ui::SpriteRef> WeaponIcons;  // element n: the icon of armory weapon n
  std::vector<BriefingLevel> Levels;            // element k: mission k + 1

  void EnemiesToKillText();
  void OpenWeapons();
  void Play();
  void PlayButtonSound();
  void BuyGrenadesWithGold();
  void BuyMediPackWithGold();

  void onEnable() override;
  static const eng::MethodTable& methodTable();

 private:
  // The end of the loading wait: the loading screen, which loads the mission.
  void LoadingWait();
  void buyWithGold(int cost, int amount, const save::Key<std::int32_t>& stock);
};

}  // namespace game
