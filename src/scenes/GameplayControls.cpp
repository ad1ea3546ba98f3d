// The mission scene's on-screen controls and read-outs: the touch controls,
// the control canvas with its groups (read-outs; grenade and medkit; pause;
// frame rate) and the minimap.
#include "diagnostics/showFPS.h"
#include "mission/ControlsHint.h"
#include "mission/GamePause.h"
#include "mission/MinimapView.h"
#include "mission/My_G_M_Helper.h"
#include "mission/PlayerHud.h"
#include "platform/shooter/CameraRig.h"
#include "scenes/Build.h"
#include "scenes/GameplayParts.h"
#include "scenes/MainBuild.h"

namespace scenes::gameplay {

using eng::ui::TextAlign;

namespace {

constexpr Color kControl = kTouchControl;
constexpr Color kFire{0.75f, 0.15f, 0.1f, 0.7f};
constexpr Color kAim{0.95f, 0.1f, 0.1f, 1.0f};

eng::TouchButton& touchButton(eng::GameObject& parent, const std::string& name, const std::string& buttonName,
                              const SceneContext& ctx, std::string_view text, Rect r, Color color, Rig& rig) {
  eng::GameObject& o = panel(parent, name, r, color);
  textLabel(o, "Text", ctx, text, {0, 0, r.w, r.h}, 22);
  eng::TouchButton& b = o.add<eng::TouchButton>();
  b.buttonName = buttonName;
  rig.buttons.push_back(&b);
  return b;
}

eng::GameObject& group(eng::GameObject& parent, const std::string& name) {
  return scenes::group(parent, name, {0, 0, 1280, 720});
}

}  // namespace

void buildControls(eng::Engine& engine, const SceneContext& ctx, Rig& rig) {
  // The player's touch controls, shown when the level's intro is over.
  eng::GameObject& controls = canvas(engine, "ControlCanvas", layer::kControls);
  controls.setActive(false);
  joystick(controls, kControl);
  touchButton(controls, "Fire", "Fire", ctx, "hud.fire", {1100, 480, 150, 150}, kFire, rig);
  touchButton(controls, "NextWeapon", "Next Weapon", ctx, "hud.swap", {1120, 360, 120, 90}, kControl, rig);
  touchButton(controls, "Crouch", "Crouch", ctx, "hud.crouch", {960, 580, 120, 64}, kControl, rig);
  touchButton(controls, "Prone", "Prone", ctx, "hud.prone", {960, 650, 120, 56}, kControl, rig);
  // Their keys beside them, on a desktop.
  using eng::Action;
  keyHint(controls, "MoveKeys", {60, 410, 220, 26}, {Action::Forward, Action::Left, Action::Back, Action::Right});
  keyHint(controls, "FireKey", {1100, 452, 150, 26}, {Action::Fire});
  keyHint(controls, "NextWeaponKey", {1120, 330, 120, 26}, {Action::NextWeapon});
  keyHint(controls, "CrouchKey", {856, 599, 96, 26}, {Action::Crouch});
  keyHint(controls, "ProneKey", {856, 665, 96, 26}, {Action::Prone});

  // How to play, the first time the first mission is played.
  eng::GameObject& hint = panel(controls, "ControlsHint", {210, 96, 820, 100}, {0.0f, 0.0f, 0.0f, 0.6f});
  hint.get<eng::ui::Image>()->raycastTarget = false;
  textLabel(hint, "Title", ctx, "hud.hintTitle", {20, 6, 780, 34}, 24, TextAlign::Center, kTextGold);
  game::ControlsHint& controlsHint = controls.add<game::ControlsHint>();
  controlsHint.panel = hint;
  controlsHint.line = label(hint, "Text", "", {20, 42, 780, 50}, 18);
  hint.setActive(false);

  // The control canvas: child 0 is always shown, children 1 to 3 appear with the controls.
  eng::GameObject& fps = canvas(engine, "FpsCanvas", layer::kReadouts);
  eng::GameObject& hud = group(fps, "Hud");
  game::PlayerHud& readouts = hud.add<game::PlayerHud>();
  readouts.player = eng::Ref<eng::ShooterPlayer>(rig.shooter);
  readouts.weapons = eng::Ref<eng::WeaponInventory>(rig.weapons);
  // A plate under the read-outs keeps them readable on snow.
  panel(hud, "Plate", {12, 652, 476, 60}, {0.0f, 0.0f, 0.0f, 0.35f}).get<eng::ui::Image>()->raycastTarget = false;
  textLabel(hud, "HealthCaption", ctx, "hud.health", {20, 660, 50, 44}, 24, TextAlign::Left);
  readouts.health = eng::Ref<eng::ui::Text>(label(hud, "Health", "100", {70, 656, 100, 50}, 34, TextAlign::Left));
  readouts.weapon = eng::Ref<eng::ui::Text>(label(hud, "Weapon", "", {180, 660, 300, 44}, 24, TextAlign::Left));
  panel(hud, "Crosshair", {637, 357, 6, 6}, {1, 1, 1, 0.8f});
  eng::GameObject& aim = panel(hud, "AimIndicator", {628, 348, 24, 24}, kAim);
  aim.setActive(false);
  rig.camera->get<eng::CameraRig>()->aimIndicator = eng::Ref<eng::GameObject>(aim);

  eng::GameObject& consumables = group(fps, "Consumables");
  // Grenade: the button's press (a touch, or a click on its button) throws
  // one through the kit's "Throw Grenade" input and counts it off.
  eng::GameObject& grenade = panel(consumables, "Grenade", {1150, 200, 100, 100}, kControl);
  textLabel(grenade, "Caption", ctx, "hud.grenade", {0, 4, 100, 24}, 16);
  eng::ui::Button& grenadeGate = grenade.add<eng::ui::Button>();
  grenadeGate.targetGraphic = eng::Ref<eng::ui::Graphic>(grenade.get<eng::ui::Image>());
  eng::TouchButton& throwButton = grenade.add<eng::TouchButton>();
  throwButton.buttonName = "Throw Grenade";
  throwButton.gate = eng::Ref<eng::ui::Selectable>(grenadeGate);
  throwButton.surface = eng::Ref<eng::ui::Graphic>(grenade.get<eng::ui::Image>());
  grenadeGate.onClick.add(throwButton, "Tap");
  rig.buttons.push_back(&throwButton);
  eng::GameObject& grenadeCount = scenes::group(grenade, "Count", {0, 30, 100, 66});
  grenadeCount.add<eng::ui::Text>().fontSize = 36;
  grenadeCount.add<game::My_G_M_Helper>().isGrenade = true;
  throwButton.onDown.add(*grenadeCount.get<game::My_G_M_Helper>(), "UseAmmo");

  eng::GameObject& medkit = panel(consumables, "Medkit", {1150, 90, 100, 100}, kControl);
  textLabel(medkit, "Caption", ctx, "hud.medkit", {0, 4, 100, 24}, 16);
  eng::ui::Button& medkitButton = medkit.add<eng::ui::Button>();
  medkitButton.targetGraphic = eng::Ref<eng::ui::Graphic>(medkit.get<eng::ui::Image>());
  eng::GameObject& medkitCount = scenes::group(medkit, "Count", {0, 30, 100, 66});
  medkitCount.add<eng::ui::Text>().fontSize = 36;
  game::My_G_M_Helper& medkitHelper = medkitCount.add<game::My_G_M_Helper>();
  medkitHelper.isMedikit = true;
  medkitButton.onClick.add(medkitHelper, "UseAmmo");

  keyHint(consumables, "GrenadeKey", {1046, 237, 96, 26}, {eng::Action::Grenade});
  keyHint(consumables, "MedkitKey", {1046, 127, 96, 26}, {eng::Action::Medkit});

  eng::GameObject& pause = group(fps, "Pause");
  game::GamePause& pauser = pause.add<game::GamePause>();
  pauser.pausePanel = eng::Ref<eng::GameObject>(rig.pausePanel);
  button(pause, "PauseButton", "II", {1200, 16, 64, 64}, kButtonGrey).onClick.add(pauser, "Pause");
  keyHint(pause, "PauseKey", {1096, 35, 96, 26}, {eng::Action::Pause});

  eng::GameObject& stats = group(fps, "Stats");
  eng::GameObject& fpsLabel = label(stats, "Fps", "", {1080, 690, 190, 26}, 18, TextAlign::Right).object();
  fpsLabel.add<game::showFPS>();

  // The minimap, shown with the controls.
  eng::GameObject& minimap = panel(fps, "Minimap", {16, 16, 180, 180}, {0, 0, 0, 0.35f});
  minimap.setActive(false);
  eng::RadarMap& radar = minimap.add<eng::RadarMap>();
  radar.center = eng::Ref<eng::GameObject>(rig.player);
  game::MinimapView& view = minimap.add<game::MinimapView>();
  view.radar = eng::Ref<eng::RadarMap>(radar);
  panel(minimap, "PlayerMark", {86, 86, 8, 8}, {0.2f, 0.9f, 0.3f, 1});

  rig.controls = &controls;
  rig.fpsCanvas = &fps;
  rig.radar = &radar;
}

}  // namespace scenes::gameplay
