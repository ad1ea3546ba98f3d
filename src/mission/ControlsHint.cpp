/*
 * Fills in and shows the hint when its object is enabled, then hides it from update() after
 * kSeconds. shownAt_ links the two: negative means no hint is up, otherwise it is the time of
 * showing.
 */
#include "mission/ControlsHint.h"

#include "platform/core/Engine.h"
#include "platform/input/KeyNames.h"
#include "platform/services/DesktopSettings.h"
#include "platform/services/Services.h"
#include "platform/ui/Localization.h"
#include "state/Prefs.h"

namespace game {

void ControlsHint::onEnable() {
  eng::DesktopSettings* settings = engine().find<eng::DesktopSettings>();
  eng::GameObject* shown = panel.get();
  // The first mission (template 0 plays it too), the first time only.
  if (!settings || !shown || settings->controlsHintShown() || save::get(Prefs(*this), save::kLevelNumber) > 1) return;
  const eng::DeviceServices* device = engine().find<eng::DeviceServices>();
  std::string text;
  // Touch text is used as it is; the keyboard text has named places that the calls below fill with
  // the current key captions.
  if (device && device->touchInput()) {
    text = eng::ui::localized(*this, "hud.hintTouch", "");
  } else {
    using eng::Action;
    text = eng::ui::localized(*this, "hud.hintKeys", "");
    const std::vector<Action> walking{Action::Forward, Action::Left, Action::Back, Action::Right};
    text = eng::ui::fillIn(text, "move", eng::keysCaption(*this, walking));
    text = eng::ui::fillIn(text, "fire", eng::everyKeyCaption(*this, Action::Fire));
    text = eng::ui::fillIn(text, "grenade", eng::keysCaption(*this, {Action::Grenade}));
    text = eng::ui::fillIn(text, "medkit", eng::keysCaption(*this, {Action::Medkit}));
    text = eng::ui::fillIn(text, "pause", eng::keysCaption(*this, {Action::Pause}));
  }
  if (eng::ui::Text* t = line.get()) t->text = text;
  shown->setActive(true);
  shownAt_ = engine().time().time;
  // Recorded on showing, not on hiding, so a player who leaves before the time is up does not get
  // the hint again.
  settings->setControlsHintShown(true);
}

void ControlsHint::update() {
  if (shownAt_ < 0.0 || engine().time().time - shownAt_ + eng::kTimeEpsilon < kSeconds) return;
  // Back to the idle value, so the panel is hidden once and later frames return at the test above.
  shownAt_ = -1.0;
  if (eng::GameObject* shown = panel.get()) shown->setActive(false);
}

}  // namespace game
