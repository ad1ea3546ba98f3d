// The menu's settings panel: the look sensitivity kept under "sensitivity"
// (the mission's camera reads it) and a switch for the background music on
// the wallet's player. The music switch is not saved: "Music" stays unwritten.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

class SettingsPanel : public eng::Behaviour<SettingsPanel> {
 public:

  eng::Ref<eng::ui::Slider> SensitivitySlider;
  eng::Ref<eng::ui::Text> SensitivityValue;
  eng::Ref<eng::ui::Toggle> MusicToggle;

  void OnSliderValueChanged(float value);
  void SetMusic(bool on);

  void onEnable() override;
  static const eng::MethodTable& methodTable();

 private:
  void showValue(float value);
};

}  // namespace game
