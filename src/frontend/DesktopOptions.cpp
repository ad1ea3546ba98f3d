/*
 * Connects the settings screen's widgets to the engine's DesktopSettings, which is looked up at
 * each use and may be absent. The Set methods only write to it; DesktopOptions and ControlsPage
 * compare its revision in update() with the one last shown and redraw on a difference, so changes
 * made elsewhere reach the screen by the same path. SettingsTabs stands apart and switches groups
 * of objects along with the colours of their tabs.
 */
#include "frontend/DesktopOptions.h"

#include <cmath>
#include <cstdio>

#include "platform/input/KeyNames.h"
#include "frontend/SoundsManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Localization.h"

namespace game {

namespace {

// Rounds to the nearest whole percent: 0.456 reads "46 %".
std::string percent(float v) { return std::to_string(std::lround(v * 100.0f)) + " %"; }

void showSlider(const eng::Ref<eng::ui::Slider>& slider, const eng::Ref<eng::ui::Text>& value, float v,
                const std::string& text) {
  // Set without notifying, because a notification from a mere display refresh could come back as a
  // new setting.
  if (eng::ui::Slider* s = slider.get()) s->setValueWithoutNotify(v);
  if (eng::ui::Text* t = value.get()) t->text = text;
}

void showToggle(const eng::Ref<eng::ui::Toggle>& toggle, bool on) {
  if (eng::ui::Toggle* t = toggle.get()) t->setIsOnWithoutNotify(on);
}

void click() {
  if (SoundsManager* sounds = SoundsManager::Instance) sounds->Play_ButtonClickSound();
}


}  // namespace

// --- DesktopOptions -----------------------------------------------------------

eng::DesktopSettings* DesktopOptions::settings() const { return engine().find<eng::DesktopSettings>(); }

void DesktopOptions::onEnable() { show(); }

void DesktopOptions::update() {
  // Also picks up settings changed outside this page while it is open.
  if (const eng::DesktopSettings* s = settings(); s && s->revision() != shown_) show();
}

void DesktopOptions::show() {
  const eng::DesktopSettings* s = settings();
  if (!s) return;
  // Recorded before the widgets are filled, so a missing widget does not cause a redraw every
  // frame.
  shown_ = s->revision();
  showSlider(MusicVolume, MusicVolumeValue, s->musicVolume(), percent(s->musicVolume()));
  showSlider(EffectsVolume, EffectsVolumeValue, s->effectsVolume(), percent(s->effectsVolume()));
  char sensitivity[16];
  std::snprintf(sensitivity, sizeof sensitivity, "%.2f", static_cast<double>(s->mouseSensitivity()));
  showSlider(MouseSensitivity, MouseSensitivityValue, s->mouseSensitivity(), sensitivity);
  showSlider(FieldOfView, FieldOfViewValue, s->fieldOfView(), std::to_string(std::lround(s->fieldOfView())) + "°");
  showToggle(InvertY, s->invertY());
  showToggle(SmoothMouse, s->smoothMouseLook());
  showToggle(FullScreen, s->fullScreen());
  showToggle(VerticalSync, s->verticalSync());
  if (eng::ui::Text* t = FrameRateCapValue.get()) {
    // A cap of 0 means no limit and is shown as a word.
    t->text = s->frameRateCap() == 0 ? eng::ui::localized(*this, "settings.noCap", "None")
                                     : std::to_string(s->frameRateCap());
  }
}

void DesktopOptions::SetMusicVolume(float v) {
  if (eng::DesktopSettings* s = settings()) s->setMusicVolume(v);
}
void DesktopOptions::SetEffectsVolume(float v) {
  if (eng::DesktopSettings* s = settings()) s->setEffectsVolume(v);
}
void DesktopOptions::SetMouseSensitivity(float v) {
  if (eng::DesktopSettings* s = settings()) s->setMouseSensitivity(v);
}
void DesktopOptions::SetInvertY(bool on) {
  if (eng::DesktopSettings* s = settings()) s->setInvertY(on);
}
void DesktopOptions::SetSmoothMouse(bool on) {
  if (eng::DesktopSettings* s = settings()) s->setSmoothMouseLook(on);
}
void DesktopOptions::SetFieldOfView(float degrees) {
  // Whole degrees match the label, which shows no fraction: 72.6 is passed on as 73.
  if (eng::DesktopSettings* s = settings()) s->setFieldOfView(std::round(degrees));
}
void DesktopOptions::SetFullScreen(bool on) {
  if (eng::DesktopSettings* s = settings()) s->setFullScreen(on);
}
void DesktopOptions::SetVerticalSync(bool on) {
  if (eng::DesktopSettings* s = settings()) s->setVerticalSync(on);
}
void DesktopOptions::NextFrameRateCap() {
  click();
  if (eng::DesktopSettings* s = settings()) s->nextFrameRateCap();
}

const eng::MethodTable& DesktopOptions::methodTable() {
  static const eng::MethodTable t{
      eng::method("SetMusicVolume", &DesktopOptions::SetMusicVolume),
      eng::method("SetEffectsVolume", &DesktopOptions::SetEffectsVolume),
      eng::method("SetMouseSensitivity", &DesktopOptions::SetMouseSensitivity),
      eng::method("SetInvertY", &DesktopOptions::SetInvertY),
      eng::method("SetSmoothMouse", &DesktopOptions::SetSmoothMouse),
      eng::method("SetFieldOfView", &DesktopOptions::SetFieldOfView),
      eng::method("SetFullScreen", &DesktopOptions::SetFullScreen),
      eng::method("SetVerticalSync", &DesktopOptions::SetVerticalSync),
      eng::method("NextFrameRateCap", &DesktopOptions::NextFrameRateCap),
  };
  return t;
}

// --- ControlsPage ---------------------------------------------------------------

void ControlsPage::Rebind(int action) {
  click();
  // The index arrives as a plain int, so it is checked on both sides before the cast to an action.
  if (action < 0 || action >= static_cast<int>(eng::kActionCount)) return;
  if (eng::DesktopSettings* s = engine().find<eng::DesktopSettings>()) s->captureKeyFor(static_cast<eng::Action>(action));
}

void ControlsPage::ResetKeys() {
  click();
  if (eng::DesktopSettings* s = engine().find<eng::DesktopSettings>()) {
    // Cancelled first, since a capture still waiting could turn the next key press into a binding
    // over the fresh defaults.
    s->cancelCapture();
    s->resetKeys();
  }
}

// Makes the next update() see a difference, so the page is rewritten each time it opens.
void ControlsPage::onEnable() { revision_ = kNever; }

void ControlsPage::onDisable() {
  // Leaving the page stops waiting for a key.
  if (eng::DesktopSettings* s = engine().find<eng::DesktopSettings>()) s->cancelCapture();
}

void ControlsPage::update() {
  const eng::DesktopSettings* s = engine().find<eng::DesktopSettings>();
  if (!s) return;
  // Redone only when a key, the waiting or the refusal changed.
  const auto& refusal = s->lastRefusal();
  // The waiting action and the refusal are compared as well as the revision, so a change in either
  // is noticed on its own. An empty refusal_ stands for no refusal.
  const bool same = s->revision() == revision_ && s->capturing() == capturing_ &&
                    (refusal ? refusal->message == refusal_ : refusal_.empty()) && revision_ != kNever;
  if (same) return;
  revision_ = s->revision();
  capturing_ = s->capturing();
  refusal_ = refusal ? refusal->message : std::string();
  const auto& all = eng::actions();
  // Labels pair with actions by position, so KeyTexts must keep the order of eng::actions();
  // surplus entries on either side are ignored.
  for (std::size_t i = 0; i < KeyTexts.size() && i < all.size(); ++i) {
    eng::ui::Text* t = KeyTexts[i].get();
    if (!t) continue;
    // The action waiting for its key shows an ellipsis in place of its current keys.
    std::string text = s->capturing() == all[i].action ? "…" : eng::everyKeyCaption(*this, all[i].action);
    if (t->text != text) t->text = std::move(text);
  }
  eng::ui::Text* message = Message.get();
  if (!message) return;
  std::string text;
  auto caption = [&](eng::Action a) { return eng::ui::localized(*this, eng::infoOf(a).textKey, eng::infoOf(a).id); };
  // Waiting for a key takes precedence over the last refusal, and the general help appears only
  // when there is neither.
  if (const std::optional<eng::Action> a = s->capturing()) {
    text = eng::ui::localized(*this, "settings.pressKey", "Press a key for: {action}");
    text = eng::ui::fillIn(text, "action", caption(*a));
  } else if (const auto& refused = s->lastRefusal()) {
    // A refusal that names another action is a conflict; without one, the key itself is not
    // allowed.
    if (refused->takenBy) {
      text = eng::ui::localized(*this, "settings.keyTaken", "{key} is already used for: {action}");
      text = eng::ui::fillIn(text, "action", caption(*refused->takenBy));
    } else {
      text = eng::ui::localized(*this, "settings.notAKey", "{key} cannot be used here");
    }
    // Both refusal texts contain {key}, so it is filled in once for the two branches.
    text = eng::ui::fillIn(text, "key", eng::keyCaption(*this, refused->key));
  } else {
    text = eng::ui::localized(*this, "settings.controlsHelp", "Click an action, then press its new key.");
  }
  // Assigned only on a difference, so an unchanged label is left untouched.
  if (message->text != text) message->text = std::move(text);
}

const eng::MethodTable& ControlsPage::methodTable() {
  static const eng::MethodTable t{
      eng::method("Rebind", &ControlsPage::Rebind),
      eng::method("ResetKeys", &ControlsPage::ResetKeys),
  };
  return t;
}

// --- SettingsTabs -----------------------------------------------------------------

void SettingsTabs::Show(int page) {
  if (page < 0 || page >= static_cast<int>(pages.size())) return;
  // Showing the page that is already current makes no sound but still applies the states below.
  if (page != current_) click();
  current_ = page;
  // Goes through every page, not just the old and the new one, so the result does not depend on
  // what was active before. An object listed under several pages ends up as the last of them
  // decides: listed under 0 and 2, it is hidden when page 0 is shown.
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    const Page& p = pages[static_cast<std::size_t>(i)];
    for (const eng::Ref<eng::GameObject>& o : p.objects)
      if (eng::GameObject* g = o.get()) g->setActive(i == page);
    if (eng::ui::Image* tab = p.tab.get()) tab->color = i == page ? selected : unselected;
  }
}

const eng::MethodTable& SettingsTabs::methodTable() {
  static const eng::MethodTable t{eng::method("Show", &SettingsTabs::Show)};
  return t;
}

}  // namespace game
