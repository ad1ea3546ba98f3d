/*
 * Builds key captions from the desktop settings and the chosen language, and keeps on-screen key
 * hints in step with them. The caption functions take a component only to reach its engine, while
 * KeyHint checks every update whether the input kind or the bindings changed before it touches its
 * children.
 */
#include "platform/input/KeyNames.h"

#include <cctype>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Widgets.h"

namespace eng {

namespace {

const eng::DesktopSettings& settingsOf(const eng::Component& from) {
  // Static, so the returned reference stays valid when the engine has no settings of its own.
  static const eng::DesktopSettings defaults;
  const eng::DesktopSettings* s = from.engine().find<eng::DesktopSettings>();
  return s ? *s : defaults;
}

}  // namespace

std::string keyCaption(const eng::Component& from, std::string_view key) {
  // "Left Shift" is found as "keys.leftshift".
  std::string textKey = "keys.";
  for (char c : key)
    if (c != ' ') textKey += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return eng::ui::localized(from, textKey, key);
}

std::string keysCaption(const eng::Component& from, const std::vector<eng::Action>& actions, std::string_view between) {
  const eng::DesktopSettings& settings = settingsOf(from);
  std::string out;
  for (eng::Action a : actions) {
    // Actions without a key are passed over before the separator is added, so no doubled or
    // leading separator appears.
    if (settings.keys(a).empty()) continue;
    if (!out.empty()) out += between;
    out += keyCaption(from, settings.keys(a).front());
  }
  return out;
}

std::string everyKeyCaption(const eng::Component& from, eng::Action action) {
  std::string out;
  for (const std::string& k : settingsOf(from).keys(action)) out += (out.empty() ? "" : " / ") + keyCaption(from, k);
  return out;
}

void KeyHint::update() {
  const eng::DeviceServices* device = engine().find<eng::DeviceServices>();
  const bool show = !device || !device->touchInput();
  const eng::DesktopSettings& settings = settingsOf(*this);
  // While hidden, a changed binding is ignored; showing the hint again changes `show`, which
  // rebuilds the label anyway.
  if (shown_ == show && (!show || revision_ == settings.revision())) return;
  shown_ = show;
  revision_ = settings.revision();
  std::vector<eng::ui::Graphic*> graphics;
  object().getAllInChildren<eng::ui::Graphic>(graphics, true);
  // Only the graphics are switched, not the object, so the hint goes on updating and can bring
  // them back.
  for (eng::ui::Graphic* g : graphics) g->setEnabled(show);
  // The first keys only: a hint is a small cap beside the button.
  if (eng::ui::Text* t = object().getInChildren<eng::ui::Text>(true)) t->text = keysCaption(*this, actions);
}

}  // namespace eng
