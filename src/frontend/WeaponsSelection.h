// The armory: the weapons one at a time on a 3D stage with name, price and
// four rating bars; buying the weapon on show with coins (topped up with gold
// bricks at 100 coins a brick when coins alone fall short), equipping an
// owned weapon, and leaving for the mission map or back to the briefing.
// Prices, ownership and the equipped weapon live in the save store.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Widgets.h"

namespace game {

// The gold bricks that cover a coin shortfall: the shortfall divided by 100, rounded up.
int goldBricksFor(int shortfall);

class WeaponsSelection : public eng::Behaviour<WeaponsSelection> {
 public:
  static constexpr int kCoinsPerBrick = 100;

  // One weapon of the table. Its stored price (save::kWeaponPrice at
  // weaponID) is what is still to be paid; 0 means owned.
  struct Weapons {
    int weaponID = 0;
    std::string weaponName;
    int weaponPrice = 0;  // the configured price, and the cache of the stored one
    std::vector<int> weaponLevel = std::vector<int>(4, 0);

    // Reads the stored price (the cached one as default) into weaponPrice.
    int Price(const eng::SaveStore& store);
    void SetPrice(eng::SaveStore& store, int value);
  };

  eng::Ref<eng::GameObject> MissionScreen;
  eng::Ref<eng::GameObject> SelectionPannel;
  eng::Ref<eng::GameObject> BuyWithGoldDlg;
  eng::Ref<eng::ui::Text> GoldNeeded_Text;
  eng::Ref<eng::GameObject> weaponsParent;
  std::vector<eng::Ref<eng::GameObject>> Models;
  std::vector<Weapons> _Weapons;
  eng::Ref<eng::ui::Button> BuyButton;
  eng::Ref<eng::ui::Button> EquipeButton;
  eng::Ref<eng::ui::Button> PlayButton;
  eng::Ref<eng::ui::Text> WeaponName;
  eng::Ref<eng::ui::Text> WeaponPrice;
  std::vector<eng::Ref<eng::ui::Text>> WeaponLevels;
  std::vector<eng::Ref<eng::ui::Image>> WeaponLevels_Bar;
  eng::Ref<eng::GameObject> cp;
  eng::Ref<eng::GameObject> BuyParticle;
  int GrenadeAmount = 0;
  int MediKitAmmount = 0;

  void OnNext();
  void OnPrevious();
  void BuyWeapon();
  void BuyWithGold();
  void EquipeWeapon();
  void EquipeExplosives();
  void OpenNextScreen();
  void PlayButtonSound();

  void start() override;
  void onEnable() override;
  void onDisable() override;
  static const eng::MethodTable& methodTable();

  // The gold-brick offer is on show. It is modal (the scene makes the rest
  // of the armory unusable while it is) and leaving the armory withdraws it.
  bool offerOpen() const;

 private:
  void UpdateWeapon();
  eng::Sequence wait_CP();
  int count() const;
  void showModel(int index, bool on);

  int WeaponID = 0;
  int offeredWeapon_ = -1;  // the weapon the open offer is for
};

}  // namespace game
