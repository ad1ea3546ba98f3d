// Keys and mouse buttons of the page's events by the names the desktop
// settings bind ("W", "Space", "Left Shift", "Mouse Left"), so that the
// player's bindings, their captions and the controls page are the same in
// the browser as in the window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace web {

// The name of a key by its KeyboardEvent.code (where it lies, whatever the
// layout prints on it); empty for a key that has none here.
std::string pageKeyName(std::string_view code);
// The name of a mouse button by its MouseEvent.button; empty for others.
std::string pageMouseButtonName(int button);
// A key name as the player wrote it (a settings file), in the spelling above
// ("left shift" is "Left Shift"); nothing when no key or button has it.
std::optional<std::string> pageKeyNameOf(std::string_view written);

}  // namespace web
