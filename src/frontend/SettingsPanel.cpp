/*
 * Fills its widgets from the save store and the wallet's music player each time it is enabled,
 * then passes changes straight back to them.
 */
#include "frontend/SettingsPanel.h"

#include <cmath>

#include "state/MyCoinManager.h"
#include "state/Prefs.h"

namespace game {

void SettingsPanel::onEnable() {
  const float value = save::get(Prefs(*this), save::kLookSensitivity);
  // Set without notifying, so that merely opening the panel does not count as a change by the
  // player.
  if (eng::ui::Slider* s = SensitivitySlider.get()) s->setValueWithoutNotify(value);
  showValue(value);
  const MyCoinManager* wallet = MyCoinManager::Instance;
  const eng::AudioSource* music = wallet ? wallet->music() : nullptr;
  // With no wallet or no music player the toggle shows on.
  if (eng::ui::Toggle* t = MusicToggle.get()) t->setIsOnWithoutNotify(!music || !music->mute);
}

void SettingsPanel::OnSliderValueChanged(float value) {
  save::set(Prefs(*this), save::kLookSensitivity, value);
  showValue(value);
}

void SettingsPanel::SetMusic(bool on) {
  if (MyCoinManager* wallet = MyCoinManager::Instance)
    if (eng::AudioSource* music = wallet->music()) music->mute = !on;
}

// Rounds to the nearest hundredth: 0.114 reads 11 and 0.116 reads 12.
void SettingsPanel::showValue(float value) {
  // Shown in hundredths: the default 0.11 reads 11.
  if (eng::ui::Text* t = SensitivityValue.get()) t->text = std::to_string(std::lround(value * 100.0f));
}

const eng::MethodTable& SettingsPanel::methodTable() {
  static const eng::MethodTable t{
      eng::method("OnSliderValueChanged", &SettingsPanel::OnSliderValueChanged),
      eng::method("SetMusic", &SettingsPanel::SetMusic),
  };
  return t;
}

}  // namespace game
