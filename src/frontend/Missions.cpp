/*
 * Marks the mission buttons open or locked from the saved progress, and turns a press on an open
 * one into the saved choice of mission. The lock object on a button holds the state:
 * UpdateMissions sets it from the saved number, and a press reads it back instead of the save, so
 * the locks must be drawn before presses are judged. Missions count from 1, the children of Levels
 * from 0.
 */
#include "frontend/Missions.h"

#include <algorithm>

#include "frontend/FrontServices.h"
#include "frontend/SoundsManager.h"
#include "platform/ui/Widgets.h"
#include "state/MyCoinManager.h"
#include "state/Prefs.h"

namespace game {

namespace {

void show(eng::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

void Missions::start() {
  setMusicVolume(0.5f);
  eng::SaveStore& prefs = Prefs(*this);
  unlockedLevel = save::get(prefs, save::kUnlockedLevelNumber);
  // A negative value can only come from a damaged save; it is treated as
  // the empty save's 0 and repaired the same way.
  if (unlockedLevel <= 0) {
    log("Unlocked Assigned");
    save::set(prefs, save::kUnlockedLevelNumber, 1);
    unlockedLevel = 1;
  }
  clickedNumber = unlockedLevel;
  UpdateMissions();
}

void Missions::UpdateMissions() {
  const eng::GameObject* levels = Levels.get();
  if (!levels) return;
  const int count = static_cast<int>(levels->childCount());
  // Child i stands for mission i + 1. With unlockedLevel 3 and 10 buttons, this loop locks indexes
  // 3 to 9 (missions 4 to 10) and the next opens 2 down to 0.
  for (int i = unlockedLevel; i < count; ++i) {
    eng::GameObject* button = levels->child(static_cast<std::size_t>(i));
    show(button->child(4), true);
    show(button->child(3), false);
  }
  // A stored number above the buttons unlocks every button there is.
  for (int i = std::min(unlockedLevel, count) - 1; i >= 0; --i) {
    eng::GameObject* button = levels->child(static_cast<std::size_t>(i));
    show(button->child(4), false);
    show(button->child(2), true);
    if (eng::GameObject* number = button->child(3))
      if (auto* text = number->get<eng::ui::Text>()) text->text = std::to_string(i + 1);
  }
}

bool Missions::VerifyClickedNumber() {
  const eng::GameObject* levels = Levels.get();
  // True means the mission cannot be chosen. The range is tested first because clickedNumber - 1
  // becomes an unsigned index, where a 0 would wrap to a huge value. A button without a child 4
  // counts as open.
  if (!levels || clickedNumber < 1 || clickedNumber > static_cast<int>(levels->childCount())) return true;
  const eng::GameObject* lock = levels->child(static_cast<std::size_t>(clickedNumber - 1))->child(4);
  return lock && lock->activeSelf();
}

void Missions::ButtonClicked(int number) {
  PlayButtonSound();
  clickedNumber = number;
  // A number without a button counts as locked: nothing is saved.
  if (VerifyClickedNumber()) return;
  // Levels and the index need no check here: a missing Levels or a number out of range has already
  // returned above.
  eng::GameObject* button = Levels->child(static_cast<std::size_t>(number - 1));
  if (auto* b = button->get<eng::ui::Button>()) {
    eng::ui::ColorBlock colors = b->colors;
    colors.highlighted = {0.0f, 1.0f, 0.0f, 1.0f};
    b->colors = colors;
  }
  save::set(Prefs(*this), save::kLevelNumber, number);
  show(SelectionPannel.get(), true);
  object().setActive(false);
}

void Missions::OpenSelectionPannel() {
  PlayButtonSound();
  show(SelectionPannel.get(), true);
}

void Missions::PlayButtonSound() { playButtonClick(); }

void Missions::OnBack() {}

void Missions::OpenUrl(std::string url) {
  PlayButtonSound();
  openWebAddress(*this, url);
}

void Missions::ShowAd() {
  // Offline, or without device services, the call ends here and the 50 coins are not paid either.
  if (!networkReachable(*this)) return;
  showInterstitialAd();
  if (MyCoinManager* wallet = MyCoinManager::Instance) wallet->AddCoins(50);
}

const eng::MethodTable& Missions::methodTable() {
  static const eng::MethodTable t{
      eng::method("ButtonClicked", &Missions::ButtonClicked),
      eng::method("OpenSelectionPannel", &Missions::OpenSelectionPannel),
      eng::method("PlayButtonSound", &Missions::PlayButtonSound),
      eng::method("OnBack", &Missions::OnBack),
      eng::method("OpenUrl", &Missions::OpenUrl),
      eng::method("ShowAd", &Missions::ShowAd),
  };
  return t;
}

}  // namespace game
