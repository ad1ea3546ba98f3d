/*
 * Acts once in start() according to the screen's type, then serves the buttons, which reach it by
 * name through the method table. The kill and head-shot counters are static, so every screen reads
 * the same figures. Level progress and settings go through the save, while coins, gold and the
 * music source come from the MyCoinManager instance, whose absence is tolerated throughout.
 */
#include "mission/MissionEnd.h"

#include <cstdint>

#include "ads/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"
#include "state/MyCoinManager.h"
#include "state/Prefs.h"

namespace game {

namespace {

void setText(const eng::Ref<eng::ui::Text>& label, int value) {
  if (eng::ui::Text* t = label.get()) t->text = std::to_string(value);
}

void musicUp() {
  if (MyCoinManager* wallet = MyCoinManager::Instance)
    if (eng::AudioSource* music = wallet->music()) {
      // Also undoes a mute set earlier through SetMusic(false).
      music->mute = false;
      music->volume = 1.0f;
    }
}

}  // namespace

void MissionEnd::start() {
  switch (_MissionEndTypes) {
    case MissionEndTypes::complete: {
      musicUp();
      // The payout and the unlock are one action: the save holds both or neither.
      Prefs(*this).transaction([&] {
        MissionComplte();
        const int n = save::get(Prefs(*this), save::kLevelNumber);
        const int u = save::get(Prefs(*this), save::kUnlockedLevelNumber);
        // Only completing the newest unlocked mission opens another: with 5 unlocked, finishing 5
        // stores 6, while replaying 3 changes nothing. Mission 16 unlocks no successor.
        if (n != 16 && n == u) {
          log("Unlocked Check");
          save::set(Prefs(*this), save::kUnlockedLevelNumber, n + 1);
        }
      });
      break;
    }
    case MissionEndTypes::failed:
      MissionFailed();
      break;
    case MissionEndTypes::paused:
      // Game time stands still until Resume() sets the scale back to 1.
      engine().time().timeScale = 0.0;
      break;
    case MissionEndTypes::settings:
      // Seeds the slider from the same key that OnSliderValueChanged() writes.
      if (eng::ui::Slider* s = _Slider.get()) s->setValue(save::get(Prefs(*this), save::kLookSensitivity));
      break;
    case MissionEndTypes::other:
      break;
  }
}

void MissionEnd::MissionComplte() {
  const int k = kills, h = headshots, b = bonus;
  setText(Total_Kills_Text, k);
  setText(KillsBonus_Text, b * k);
  setText(HeadshotBonus_Text, h * 10);
  // With the bonus of 50, 7 kills and 2 head shots give 350 + 20 = 370.
  setText(TotalScore_Text, b * k + h * 10);
  MyCoinManager* wallet = MyCoinManager::Instance;
  // Widening one factor of each product first makes the whole sum 64-bit, so large counts do not
  // overflow int in the payment. Without a wallet the labels are still filled in and only the
  // payment is skipped.
  if (wallet) wallet->AddCoins(std::int64_t{b} * k + std::int64_t{h} * 10);
  setText(TotalGold_Text, 5);
  if (wallet) wallet->AddGold(5);
}

void MissionEnd::MissionFailed() { log("kills__" + std::to_string(kills)); }

void MissionEnd::Weapons() {
  musicUp();
  // The wish to open the armory is handed over through the save, so it is written before the scene
  // change is requested.
  save::set(Prefs(*this), save::kOpenArmory, 1);
  engine().loadScene("Main");
  if (AdsManager* ads = AdsManager::Instance) ads->showInterstatial();
}

void MissionEnd::NextLevel() {
  save::set(Prefs(*this), save::kOpenMissionMap, 1);
  engine().loadScene("Main");
}

void MissionEnd::Restart() { engine().loadScene("Gameplay"); }

void MissionEnd::Resume() { engine().time().timeScale = 1.0; }

void MissionEnd::ExitGame() {
  if (auto* device = engine().find<eng::DeviceServices>()) device->quit();
}

void MissionEnd::OpenUrl(std::string url) {
  if (auto* device = engine().find<eng::DeviceServices>()) device->openUrl(url);
}

void MissionEnd::ShowAd() {
  const auto* device = engine().find<eng::DeviceServices>();
  // Only a reported lack of network stops the method, before both advert and coins; a missing
  // DeviceServices does not count as offline.
  if (device && !device->networkReachable()) return;
  if (AdsManager* ads = AdsManager::Instance) ads->showInterstatial();
  if (MyCoinManager* wallet = MyCoinManager::Instance) wallet->AddCoins(50);
  setText(TotalScore_Text, score() + 50);
}

void MissionEnd::SetMusic(bool value) {
  // The argument means "music on", hence the negation.
  if (MyCoinManager* wallet = MyCoinManager::Instance)
    if (eng::AudioSource* music = wallet->music()) music->mute = !value;
}

void MissionEnd::OnSliderValueChanged(float value) { save::set(Prefs(*this), save::kLookSensitivity, value); }

void MissionEnd::CountHeadshot() { ++headshots; }

const eng::MethodTable& MissionEnd::methodTable() {
  static const eng::MethodTable t{
      eng::method("Weapons", &MissionEnd::Weapons),
      eng::method("Restart", &MissionEnd::Restart),
      eng::method("NextLevel", &MissionEnd::NextLevel),
      eng::method("Resume", &MissionEnd::Resume),
      eng::method("ExitGame", &MissionEnd::ExitGame),
      eng::method("OpenUrl", &MissionEnd::OpenUrl),
      eng::method("ShowAd", &MissionEnd::ShowAd),
      eng::method("SetMusic", &MissionEnd::SetMusic),
      eng::method("OnSliderValueChanged", &MissionEnd::OnSliderValueChanged),
      eng::method("CountHeadshot", &MissionEnd::CountHeadshot),
  };
  return t;
}

}  // namespace game
