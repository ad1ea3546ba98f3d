// The mission scene's on-screen controls and read-outs: the touch controls,
// the control canvas with its groups (read-outs, crosshair and the fight's
// marks; grenade and medkit; pause; frame rate) and the minimap. Controls
// and read-outs are dark see-through plates with rimmed white text, so that
// they read on snow as on grass.
#include "diagnostics/showFPS.h"
#include "mission/CombatHud.h"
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
constexpr Color kCrosshair{1.0f, 1.0f, 1.0f, 0.9f};
constexpr Color kRim{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kHurt{0.85f, 0.05f, 0.04f, 0.0f};  // the edges' glow, see-through until a hit
constexpr Color kHitMark{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kHeadMark{1.0f, 0.8f, 0.15f, 1.0f};
constexpr Color kKillMark{1.0f, 0.15f, 0.1f, 1.0f};

// Bold white letters with a dark rim: they keep their shape over any ground.
eng::ui::Text& rimmed(eng::ui::Text& t) {
  t.bold = true;
  t.outline = {0, 0, 0, 0.85f};
  t.outlineWidth = 2.0f;
  return t;
}


eng::TouchButton& touchButton(eng::GameObject& parent, const std::string& name, const std::string& buttonName,
                              const SceneContext& ctx, std::string_view text, Rect r, Color color, Rig& rig) {
  eng::GameObject& o = panel(parent, name, r, color);
  // A size smaller than plain text: bold letters take more room (the longest caption must fit).
  rimmed(textLabel(o, "Text", ctx, text, {0, 0, r.w, r.h}, 20));
  eng::TouchButton& b = o.add<eng::TouchButton>();
  b.buttonName = buttonName;
  rig.buttons.push_back(&b);
  return b;
}

eng::GameObject& group(eng::GameObject& parent, const std::string& name) {
  return scenes::group(parent, name, {0, 0, 1280, 720});
}

// A coloured rectangle that is only drawn: pointers go through it to the view.
eng::GameObject& decor(eng::GameObject& parent, const std::string& name, Rect r, Color color) {
  eng::GameObject& o = panel(parent, name, r, color);
  o.get<eng::ui::Image>()->raycastTarget = false;
  return o;
}

// A thin cross around the middle of the screen, each arm on a dark rim.
eng::GameObject& cross(eng::GameObject& parent, const std::string& name, Color color) {
  eng::GameObject& c = scenes::group(parent, name, {620, 340, 40, 40});
  const Rect arms[] = {{19, 5, 2, 10}, {19, 25, 2, 10}, {5, 19, 10, 2}, {25, 19, 10, 2}};
  int n = 0;
  for (const Rect& a : arms) {
    const std::string arm = "Arm" + std::to_string(++n);
    decor(c, arm + "Rim", {a.x - 1, a.y - 1, a.w + 2, a.h + 2}, kRim);
    decor(c, arm, a, color);
  }
  return c;
}

// A hit marker: four short strokes on the diagonals around the crosshair.
eng::GameObject& marker(eng::GameObject& parent, const std::string& name, Color color, float reach) {
  eng::GameObject& m = scenes::group(parent, name, {600, 320, 80, 80});
  m.setActive(false);
  int n = 0;
  for (const glm::vec2 d : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)}) {
    // Each stroke is three dots along its diagonal.
    for (float k : {0.0f, 1.0f, 2.0f}) {
      const glm::vec2 at = glm::vec2(40, 40) + d * (reach + 2.5f * k);
      decor(m, "Stroke" + std::to_string(++n), {at.x - 1.5f, at.y - 1.5f, 3, 3}, color);
    }
  }
  return m;
}

// The glow along one edge of the screen: strips that fade inwards.
eng::GameObject& edge(eng::GameObject& parent, const std::string& name, Rect r, glm::vec2 inwards) {
  eng::GameObject& e = scenes::group(parent, name, {0, 0, 1280, 720});
  const int strips = 4;
  for (int i = 0; i < strips; ++i) {
    Rect s = r;
    const float step = inwards.x != 0 ? r.w / strips : r.h / strips;
    if (inwards.x != 0) {
      s.w = step;
      s.x = inwards.x > 0 ? r.x + step * i : r.x + r.w - step * (i + 1);
    } else {
      s.h = step;
      s.y = inwards.y > 0 ? r.y + step * i : r.y + r.h - step * (i + 1);
    }
    decor(e, "Strip" + std::to_string(i + 1), s, kHurt);
  }
  return e;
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
  // Under everything else of the HUD: the edges that glow when the player is hit.
  game::CombatHud& fight = hud.add<game::CombatHud>();
  fight.edges[game::CombatHud::Front] = eng::Ref<eng::GameObject>(edge(hud, "HurtTop", {0, 0, 1280, 72}, {0, 1}));
  fight.edges[game::CombatHud::Back] = eng::Ref<eng::GameObject>(edge(hud, "HurtBottom", {0, 648, 1280, 72}, {0, -1}));
  fight.edges[game::CombatHud::Left] = eng::Ref<eng::GameObject>(edge(hud, "HurtLeft", {0, 0, 96, 720}, {1, 0}));
  fight.edges[game::CombatHud::Right] = eng::Ref<eng::GameObject>(edge(hud, "HurtRight", {1184, 0, 96, 720}, {-1, 0}));
  game::PlayerHud& readouts = hud.add<game::PlayerHud>();
  readouts.player = eng::Ref<eng::ShooterPlayer>(rig.shooter);
  readouts.weapons = eng::Ref<eng::WeaponInventory>(rig.weapons);
  // A plate under the read-outs keeps them readable on snow.
  decor(hud, "Plate", {12, 652, 476, 60}, kControl);
  rimmed(textLabel(hud, "HealthCaption", ctx, "hud.health", {20, 660, 50, 44}, 24, TextAlign::Left));
  readouts.health =
      eng::Ref<eng::ui::Text>(rimmed(label(hud, "Health", "100", {70, 656, 100, 50}, 34, TextAlign::Left)));
  readouts.weapon =
      eng::Ref<eng::ui::Text>(rimmed(label(hud, "Weapon", "", {180, 660, 300, 44}, 24, TextAlign::Left)));
  cross(hud, "Crosshair", kCrosshair);
  // The aim indicator is the same cross in red over the white one; the kit shows and hides it.
  eng::GameObject& aim = cross(hud, "AimIndicator", kAim);
  aim.setActive(false);
  rig.camera->get<eng::CameraRig>()->aimIndicator = eng::Ref<eng::GameObject>(aim);
  fight.hitMarker = eng::Ref<eng::GameObject>(marker(hud, "HitMarker", kHitMark, 9.0f));
  fight.headMarker = eng::Ref<eng::GameObject>(marker(hud, "HeadMarker", kHeadMark, 11.0f));
  fight.killMarker = eng::Ref<eng::GameObject>(marker(hud, "KillMarker", kKillMark, 12.0f));
  fight.player = eng::Ref<eng::ShooterPlayer>(rig.shooter);
  fight.weapons = eng::Ref<eng::WeaponInventory>(rig.weapons);
  fight.view = eng::Ref<eng::GameObject>(rig.camera);

  eng::GameObject& consumables = group(fps, "Consumables");
  // Grenade: the button's press (a touch, or a click on its button) throws
  // one through the kit's "Throw Grenade" input and counts it off.
  eng::GameObject& grenade = panel(consumables, "Grenade", {1150, 200, 100, 100}, kControl);
  rimmed(textLabel(grenade, "Caption", ctx, "hud.grenade", {0, 4, 100, 24}, 16));
  eng::ui::Button& grenadeGate = grenade.add<eng::ui::Button>();
  grenadeGate.targetGraphic = eng::Ref<eng::ui::Graphic>(grenade.get<eng::ui::Image>());
  eng::TouchButton& throwButton = grenade.add<eng::TouchButton>();
  throwButton.buttonName = "Throw Grenade";
  throwButton.gate = eng::Ref<eng::ui::Selectable>(grenadeGate);
  throwButton.surface = eng::Ref<eng::ui::Graphic>(grenade.get<eng::ui::Image>());
  grenadeGate.onClick.add(throwButton, "Tap");
  rig.buttons.push_back(&throwButton);
  eng::GameObject& grenadeCount = scenes::group(grenade, "Count", {0, 30, 100, 66});
  rimmed(grenadeCount.add<eng::ui::Text>()).fontSize = 36;
  grenadeCount.add<game::My_G_M_Helper>().isGrenade = true;
  throwButton.onDown.add(*grenadeCount.get<game::My_G_M_Helper>(), "UseAmmo");

  eng::GameObject& medkit = panel(consumables, "Medkit", {1150, 90, 100, 100}, kControl);
  rimmed(textLabel(medkit, "Caption", ctx, "hud.medkit", {0, 4, 100, 24}, 16));
  eng::ui::Button& medkitButton = medkit.add<eng::ui::Button>();
  medkitButton.targetGraphic = eng::Ref<eng::ui::Graphic>(medkit.get<eng::ui::Image>());
  eng::GameObject& medkitCount = scenes::group(medkit, "Count", {0, 30, 100, 66});
  rimmed(medkitCount.add<eng::ui::Text>()).fontSize = 36;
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
