// The tabs and desktop pages of a settings panel, shared by the menu's
// settings and the mission's pause settings: sound, mouse, display and the
// keys of every action. The scene's own widgets make up the first tab.
#include "frontend/DesktopOptions.h"
#include "scenes/MainBuild.h"

namespace scenes {

using eng::ui::TextAlign;

namespace {

// Three columns in page coordinates: captions start at 40, controls at 470, value labels at 790.
// The widths follow from the gaps, so moving one column resizes its neighbours: a caption is 470 -
// 40 - 16 = 414 wide and a slider 790 - 470 - 24 = 296.
constexpr float kCaptionX = 40;
constexpr float kControlX = 470;
constexpr float kValueX = 790;

// What every page builder needs, passed as one argument. It holds references, so it must not
// outlive the call of buildSettingsPages that makes it.
struct Pages {
  eng::GameObject& parent;
  const SceneContext& ctx;
  Rect frame;
  game::DesktopOptions& options;

  // Turns a position inside the frame into one inside the parent: with the frame at (100, 50),
  // at(30, 80, ...) starts at (130, 130).
  Rect at(float x, float y, float w, float h) const { return {frame.x + x, frame.y + y, w, h}; }
  // A page covers the whole frame, so the builders place widgets from the page's own corner and
  // never add frame.x or frame.y.
  eng::GameObject& page(const std::string& name) const {
    return group(parent, name, at(0, 0, frame.w, frame.h));
  }
};

// The control takes the bare name and its caption the name with "Caption" added, which keeps the
// two apart on the page.
void caption(eng::GameObject& page, const std::string& name, const SceneContext& ctx, std::string_view key, float y) {
  textLabel(page, name + "Caption", ctx, key, {kCaptionX, y, kControlX - kCaptionX - 16, 48}, 24, TextAlign::Left);
}

// The slider reports to `options` through a method given by name, so renaming that method means
// changing the string here too. The label for the number starts empty and goes back through
// `value`. No starting position is set here.
eng::ui::Slider& slider(eng::GameObject& page, const std::string& name, const SceneContext& ctx, std::string_view key,
                        float y, float min, float max, game::DesktopOptions& options, const char* method,
                        eng::Ref<eng::ui::Text>& value) {
  caption(page, name, ctx, key, y);
  eng::GameObject& o = panel(page, name, {kControlX, y + 8, kValueX - kControlX - 24, 32}, kButtonGrey);
  eng::ui::Slider& s = o.add<eng::ui::Slider>();
  s.minValue = min;
  s.maxValue = max;
  s.targetGraphic = eng::Ref<eng::ui::Graphic>(o.get<eng::ui::Image>());
  s.onValueChanged.addValue(options, method);
  value = label(page, name + "Value", "", {kValueX, y, 90, 48}, 24);
  return s;
}

// Wired like a slider, but without a value label, so the caller has only the returned widget to
// store.
eng::ui::Toggle& toggle(eng::GameObject& page, const std::string& name, const SceneContext& ctx, std::string_view key,
                        float y, game::DesktopOptions& options, const char* method) {
  caption(page, name, ctx, key, y);
  eng::GameObject& o = panel(page, name, {kControlX, y + 4, 72, 40}, kButtonGreen);
  eng::ui::Toggle& t = o.add<eng::ui::Toggle>();
  t.targetGraphic = eng::Ref<eng::ui::Graphic>(o.get<eng::ui::Image>());
  t.onValueChanged.addValue(options, method);
  return t;
}

// Both volumes run from 0 to 1. `o` has two parts in each call: it receives the changes, and it
// keeps the slider and its value label.
void soundPage(const Pages& p, eng::GameObject& page) {
  game::DesktopOptions& o = p.options;
  o.MusicVolume = slider(page, "MusicVolume", p.ctx, "settings.musicVolume", 160, 0, 1, o, "SetMusicVolume",
                         o.MusicVolumeValue);
  o.EffectsVolume = slider(page, "EffectsVolume", p.ctx, "settings.effectsVolume", 230, 0, 1, o, "SetEffectsVolume",
                           o.EffectsVolumeValue);
}

void mousePage(const Pages& p, eng::GameObject& page) {
  game::DesktopOptions& o = p.options;
  // The slider ends come from the settings' own range, so changing the range there moves the
  // slider with it.
  const auto sensitivity = eng::DesktopSettings::kMouseSensitivity;
  o.MouseSensitivity = slider(page, "MouseSensitivity", p.ctx, "settings.mouseSensitivity", 160, sensitivity.min,
                              sensitivity.max, o, "SetMouseSensitivity", o.MouseSensitivityValue);
  o.InvertY = toggle(page, "InvertY", p.ctx, "settings.invertY", 230, o, "SetInvertY");
  o.SmoothMouse = toggle(page, "SmoothMouse", p.ctx, "settings.smoothMouse", 300, o, "SetSmoothMouse");
  const auto fov = eng::DesktopSettings::kFieldOfView;
  o.FieldOfView =
      slider(page, "FieldOfView", p.ctx, "settings.fieldOfView", 370, fov.min, fov.max, o, "SetFieldOfView",
             o.FieldOfViewValue);
}

void displayPage(const Pages& p, eng::GameObject& page) {
  game::DesktopOptions& o = p.options;
  o.FullScreen = toggle(page, "FullScreen", p.ctx, "settings.fullScreen", 160, o, "SetFullScreen");
  o.VerticalSync = toggle(page, "VerticalSync", p.ctx, "settings.verticalSync", 230, o, "SetVerticalSync");
  caption(page, "FrameRateCap", p.ctx, "settings.frameRateCap", 300);
  // The cap is stepped through by pressing one button. The button gets no text of its own; the
  // label placed over it is handed to the options instead.
  eng::ui::Button& cap = button(page, "FrameRateCap", "", {kControlX, 302, 160, 44}, kButtonBlue, 24);
  cap.onClick.add(o, "NextFrameRateCap");
  o.FrameRateCapValue = label(cap.object(), "Text", "", {0, 0, 160, 44}, 24);
}

void controlsPage(const Pages& p, eng::GameObject& page) {
  game::ControlsPage& controls = page.add<game::ControlsPage>();
  // Eight rows of 42 from y = 148 end at 148 + 7 * 42 + 38 = 480, just above the message at 488.
  // Two columns hold 16 cells; a 17th would open a third column at x = 880.
  constexpr int kRows = 8;
  constexpr float kColumn = 420;
  constexpr float kRowHeight = 42;
  constexpr float kCaptionW = 212;
  constexpr float kKeyX = 216;
  constexpr float kKeyW = 196;
  // Fills a column downwards before starting the next. The division must stay in integers to pick
  // the column: cell 9 gives column 1, row 1, so (460, 190).
  auto place = [&](int i) { return glm::vec2(kCaptionX + kColumn * static_cast<float>(i / kRows), 148 + kRowHeight * static_cast<float>(i % kRows)); };
  // The mouse looks; it is no key to bind.
  const glm::vec2 look = place(0);
  textLabel(page, "LookCaption", p.ctx, "controls.look", {look.x, look.y, kCaptionW, 38}, 18, TextAlign::Left);
  textLabel(page, "Look", p.ctx, "keys.mouse", {look.x + kKeyX, look.y + 2, kKeyW, 36}, 16, TextAlign::Center,
            kTextGold);
  // Cell 0 is taken by the mouse row, so the actions start at cell 1.
  int i = 1;
  for (const eng::ActionInfo& a : eng::actions()) {
    const glm::vec2 at = place(i++);
    const std::string name(a.id);
    textLabel(page, name + "Caption", p.ctx, a.textKey, {at.x, at.y, kCaptionW, 38}, 18, TextAlign::Left);
    eng::ui::Button& keys = button(page, name, "", {at.x + kKeyX, at.y + 2, kKeyW, 36}, kButtonGrey, 16);
    // The action's number is bound to the press, so one Rebind method serves every row.
    keys.onClick.add(controls, "Rebind", static_cast<int>(a.action));
    // The texts are added in the order of eng::actions(), so the index in KeyTexts is the action's
    // place in that list, not its grid cell.
    controls.KeyTexts.emplace_back(label(keys.object(), "Text", "", {0, 0, kKeyW, 36}, 16));
  }
  controls.Message = label(page, "Message", "", {kCaptionX, 488, 820, 36}, 20, TextAlign::Left, kTextGold);
  textButton(page, "DefaultKeys", p.ctx, "settings.resetKeys", {660, 538, 200, 44}, kButtonBlue, 20)
      .onClick.add(controls, "ResetKeys");
}

}  // namespace

// Adds the options and the tab switcher to `parent`, then one button and one page entry per tab.
// The objects in `gamePage` already exist and are only referred to; none of the pointers may be
// null, as each is dereferenced.
void buildSettingsPages(eng::GameObject& parent, const SceneContext& ctx, Rect frame,
                        const std::vector<eng::GameObject*>& gamePage) {
  // Both components must exist before the loop: the page builders store their widgets in the
  // options, and the buttons call the tabs.
  game::DesktopOptions& options = parent.add<game::DesktopOptions>();
  game::SettingsTabs& tabs = parent.add<game::SettingsTabs>();
  const Pages p{parent, ctx, frame, options};

  // A null `build` marks the tab whose content the scene has already made.
  struct Tab {
    const char* name;
    const char* key;
    void (*build)(const Pages&, eng::GameObject&);
  };
  const Tab list[] = {{"Game", "settings.tabGame", nullptr},
                      {"Sound", "settings.tabSound", soundPage},
                      {"Mouse", "settings.tabMouse", mousePage},
                      {"Display", "settings.tabDisplay", displayPage},
                      {"Controls", "settings.tabControls", controlsPage}};
  // Five buttons of 160, set 168 apart, end at 4 * 168 + 160 = 832, within the row's 840. A sixth
  // would not fit.
  eng::GameObject& row = group(parent, "Tabs", p.at(30, 80, 840, 50));
  for (int i = 0; i < 5; ++i) {
    const Tab& t = list[i];
    eng::ui::Button& b =
        textButton(row, t.name, ctx, t.key, {168.0f * static_cast<float>(i), 0, 160, 50}, kButtonGrey, 22);
    // Every pass adds exactly one entry to tabs.pages, so the number bound here is also that tab's
    // index there.
    b.onClick.add(tabs, "Show", i);
    game::SettingsTabs::Page page;
    page.tab = b.object().get<eng::ui::Image>();
    if (t.build) {
      eng::GameObject& o = p.page(std::string(t.name) + "Page");
      t.build(p, o);
      page.objects.emplace_back(o);
    } else {
      for (eng::GameObject* o : gamePage) page.objects.emplace_back(*o);
    }
    tabs.pages.push_back(std::move(page));
  }
}

}  // namespace scenes
