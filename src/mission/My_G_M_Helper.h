// The grenade and medkit buttons of a mission: one instance on each button's
// count label. It shows how many the player owns, takes one off the saved
// stock when the button is pressed (a medkit also heals the player to full),
// keeps the button off while there is nothing to use or the player is not
// yet in the mission, and locks it for four seconds after every press.
#pragma once

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/ui/Widgets.h"

namespace game {

class My_G_M_Helper : public eng::Behaviour<My_G_M_Helper> {
 public:
  bool isGrenade = false;
  bool isMedikit = false;
  eng::ClipRef powerUp;

  static constexpr double kLockSeconds = 4.0;

  void start() override;
  void update() override;
  void UseAmmo();
  void SetButtonEnable();
  void SetButtonDisable();
  bool locked() const { return executingWeapon; }

  static const eng::MethodTable& methodTable();

 private:
  void UpdateUI();
  void UpdateAmmo();
  eng::Sequence WeaponExecutionWait();

  int grenadeAmmo = 0;
  int medikitAmmo = 0;
  eng::Ref<eng::ShooterPlayer> _ShooterPlayer;
  bool executingWeapon = false;
  eng::Ref<eng::ui::Button> parentButton;
  eng::Ref<eng::ui::Image> parentImage;
};

}  // namespace game
