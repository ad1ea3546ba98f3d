/*
 * Keeps a grenade or medkit button in step with the saved stock and the player's state. start()
 * finds the parent button and image and loads both counts; update() then switches the button each
 * frame, except while a press has it locked. UseAmmo() starts the lock, reads the save again,
 * spends an item if it can, writes both counts back and refreshes the label.
 */
#include "mission/My_G_M_Helper.h"

#include "platform/core/Engine.h"
#include "state/Prefs.h"

namespace game {

void My_G_M_Helper::start() {
  parentButton = eng::Ref<eng::ui::Button>(object().getInParent<eng::ui::Button>());
  parentImage = eng::Ref<eng::ui::Image>(object().getInParent<eng::ui::Image>());
  _ShooterPlayer = eng::Ref<eng::ShooterPlayer>(engine().findObjectOfType<eng::ShooterPlayer>(true));
  grenadeAmmo = save::get(Prefs(*this), save::kGrenades);
  medikitAmmo = save::get(Prefs(*this), save::kMedkits);
  UpdateUI();
}

void My_G_M_Helper::UpdateUI() {
  eng::ui::Text* label = object().get<eng::ui::Text>();
  if (!label) return;
  if (isGrenade) {
    label->text = std::to_string(grenadeAmmo);
  } else if (isMedikit) {
    label->text = std::to_string(medikitAmmo);
  }
}

void My_G_M_Helper::update() {
  // During the lock the sequence is in charge; without this return the next frame could switch the
  // button back on.
  if (executingWeapon) return;
  const eng::ShooterPlayer* player = _ShooterPlayer.get();
  // Nothing is spent before the player is in the mission (ShooterPlayer::inPlay).
  const bool inPlay = player && player->inPlay;
  const float health = player ? player->hitPoints : 100.0f;
  // Each stock test is tied to its own kind, so running out of grenades does not turn off the
  // medkit button.
  if (!inPlay || (isMedikit && (health >= 99.1f || medikitAmmo == 0)) || (isGrenade && grenadeAmmo == 0)) {
    SetButtonDisable();
  } else {
    SetButtonEnable();
  }
}

void My_G_M_Helper::SetButtonDisable() {
  if (eng::ui::Button* b = parentButton.get()) b->interactable = false;
  // The image stops taking touches together with the button, so the two must be switched as a
  // pair.
  if (eng::ui::Image* i = parentImage.get()) i->raycastTarget = false;
}

void My_G_M_Helper::SetButtonEnable() {
  if (eng::ui::Button* b = parentButton.get()) b->interactable = true;
  if (eng::ui::Image* i = parentImage.get()) i->raycastTarget = true;
}

void My_G_M_Helper::UseAmmo() {
  startSequence(WeaponExecutionWait());
  // Every instance holds a copy of both counts and UpdateAmmo() writes both. Without this fresh
  // read, a grenade press could put back a medkit already spent through the other button.
  grenadeAmmo = save::get(Prefs(*this), save::kGrenades);
  medikitAmmo = save::get(Prefs(*this), save::kMedkits);
  if (isGrenade && grenadeAmmo > 0) {
    grenadeAmmo -= 1;
    UpdateAmmo();
    UpdateUI();
    return;
  }
  if (isMedikit && medikitAmmo > 0) {
    log("Running Medikit");
    eng::ShooterPlayer* player = _ShooterPlayer.get();
    // The stock drops only inside this test, so with no player, or above 99 hit points, the medkit
    // is kept.
    if (player && player->hitPoints <= 99.0f) {
      log("Running Inside Medikit");
      medikitAmmo -= 1;
      // Heals exactly what is missing: 60 at 40 hit points.
      player->heal(100.0f - player->hitPoints, false);
    }
  }
  UpdateAmmo();
  UpdateUI();
}

void My_G_M_Helper::UpdateAmmo() {
  save::set(Prefs(*this), save::kGrenades, grenadeAmmo);
  save::set(Prefs(*this), save::kMedkits, medikitAmmo);
}

eng::Sequence My_G_M_Helper::WeaponExecutionWait() {
  executingWeapon = true;
  SetButtonDisable();
  co_await eng::wait(kLockSeconds);
  if (grenadeAmmo > 0 && medikitAmmo > 0) SetButtonEnable();
  // From here update() decides again on each frame, whatever state the button was left in.
  executingWeapon = false;
}

const eng::MethodTable& My_G_M_Helper::methodTable() {
  static const eng::MethodTable t{eng::method("UseAmmo", &My_G_M_Helper::UseAmmo),
                                  eng::method("SetButtonEnable", &My_G_M_Helper::SetButtonEnable),
                                  eng::method("SetButtonDisable", &My_G_M_Helper::SetButtonDisable)};
  return t;
}

}  // namespace game
