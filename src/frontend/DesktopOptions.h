// The desktop pages of a settings panel: sound volumes, the mouse, the
// field of view and the display (DesktopOptions), the keys of every action
// (ControlsPage), and the tabs that show one page at a time (SettingsTabs).
// They work on the desktop settings the window keeps in its own file
// (eng::DesktopSettings); headless runs keep them in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/services/DesktopSettings.h"
#include "platform/ui/Widgets.h"

namespace game {

// Each control shows the setting as it is whenever it changes, also when
// it changes elsewhere (F11 turns full screen on and off).
class DesktopOptions : public eng::Behaviour<DesktopOptions> {
 public:
  eng::Ref<eng::ui::Slider> MusicVolume;
  eng::Ref<eng::ui::Text> MusicVolumeValue;
  eng::Ref<eng::ui::Slider> EffectsVolume;
  eng::Ref<eng::ui::Text> EffectsVolumeValue;
  eng::Ref<eng::ui::Slider> MouseSensitivity;
  eng::Ref<eng::ui::Text> MouseSensitivityValue;
  eng::Ref<eng::ui::Toggle> InvertY;
  eng::Ref<eng::ui::Toggle> SmoothMouse;
  eng::Ref<eng::ui::Slider> FieldOfView;
  eng::Ref<eng::ui::Text> FieldOfViewValue;
  eng::Ref<eng::ui::Toggle> FullScreen;
  eng::Ref<eng::ui::Toggle> VerticalSync;
  eng::Ref<eng::ui::Text> FrameRateCapValue;

  void SetMusicVolume(float v);
  void SetEffectsVolume(float v);
  void SetMouseSensitivity(float v);
  void SetInvertY(bool on);
  void SetSmoothMouse(bool on);
  void SetFieldOfView(float degrees);
  void SetFullScreen(bool on);
  void SetVerticalSync(bool on);
  void NextFrameRateCap();

  void onEnable() override;
  void update() override;
  static const eng::MethodTable& methodTable();

 private:
  eng::DesktopSettings* settings() const;
  void show();
  std::uint64_t shown_ = ~std::uint64_t{0};
};

// One row per action: its caption and a button reading its keys. Pressing
// the button waits for the action's new key (the window hands over the next
// key the player presses); a key another action has is refused, and the
// page says so in its message line. "Default keys" puts every key back.
class ControlsPage : public eng::Behaviour<ControlsPage> {
 public:
  // In the order of eng::actions().
  std::vector<eng::Ref<eng::ui::Text>> KeyTexts;
  eng::Ref<eng::ui::Text> Message;

  void Rebind(int action);
  void ResetKeys();

  void onEnable() override;
  void onDisable() override;
  void update() override;
  static const eng::MethodTable& methodTable();

 private:
  static constexpr std::uint64_t kNever = ~std::uint64_t{0};
  std::uint64_t revision_ = kNever;
  std::optional<eng::Action> capturing_;
  std::string refusal_;
};

// Tabs over pages: one page shown at a time, its tab marked. A page is a
// list of objects, so a scene's own widgets can make up a page where they are.
class SettingsTabs : public eng::Behaviour<SettingsTabs> {
 public:
  struct Page {
    eng::Ref<eng::ui::Image> tab;
    std::vector<eng::Ref<eng::GameObject>> objects;
  };
  std::vector<Page> pages;
  eng::ui::Color selected{0.20f, 0.62f, 0.25f, 1.0f};
  eng::ui::Color unselected{0.35f, 0.38f, 0.42f, 1.0f};

  void Show(int page);
  int current() const { return current_; }

  void onEnable() override { Show(current_); }
  static const eng::MethodTable& methodTable();

 private:
  int current_ = 0;
};

}  // namespace game
