#include "mission/ControlsHint.h"

#include "platform/input/KeyNames.h"
#include "platform/core/Engine.h"
#include "platform/services/DesktopSettings.h"
#include "platform/services/Services.h"
#include "platform/ui/Localization.h"
#include "state/Prefs.h"

namespace game {

namespace {

// "{name}" in `text` replaced by `value`, wherever it is.
std::string filled(std::string text, std::string_view name, const std::string& value) {
  const std::string field = "{" + std::string(name) + "}";
  for (auto at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
    text.replace(at, field.size(), value);
  return text;
}

}  // namespace

void ControlsHint::onEnable() {
  eng::DesktopSettings* settings = engine().find<eng::DesktopSettings>();
  eng::GameObject* shown = panel.get();
  // The first mission (template 0 plays it too), the first time only.
  if (!settings || !shown || settings->controlsHintShown() || save::get(Prefs(*this), save::kLevelNumber) > 1) return;
  const eng::DeviceServices* device = engine().find<eng::DeviceServices>();
  std::string text;
  if (device && device->touchInput()) {
    text = eng::ui::localized(*this, "hud.hintTouch", "");
  } else {
    using eng::Action;
    text = eng::ui::localized(*this, "hud.hintKeys", "");
    text = filled(text, "move", eng::keysCaption(*this, {Action::Forward, Action::Left, Action::Back, Action::Right}));
    text = filled(text, "fire", eng::everyKeyCaption(*this, Action::Fire));
    text = filled(text, "grenade", eng::keysCaption(*this, {Action::Grenade}));
    text = filled(text, "medkit", eng::keysCaption(*this, {Action::Medkit}));
    text = filled(text, "pause", eng::keysCaption(*this, {Action::Pause}));
  }
  if (eng::ui::Text* t = line.get()) t->text = text;
  shown->setActive(true);
  shownAt_ = engine().time().time;
  settings->setControlsHintShown(true);
}

void ControlsHint::update() {
  if (shownAt_ < 0.0 || engine().time().time - shownAt_ + eng::kTimeEpsilon < kSeconds) return;
  shownAt_ = -1.0;
  if (eng::GameObject* shown = panel.get()) shown->setActive(false);
}

}  // namespace game
