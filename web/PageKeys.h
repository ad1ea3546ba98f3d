// Keys of the page's keyboard events by the names the game's controls use.
#pragma once

#include <string>
#include <string_view>

#include <SDL/SDL_keycode.h>

namespace web {

// The name of a key by its KeyboardEvent.code, as the desktop names it ("W",
// "Space", "Left Shift", "Return", "Up", "F11"); empty for a key the game
// has no use for.
std::string pageKeyName(std::string_view code);
// The desktop's key code of such a name (SDLK_UNKNOWN for others).
SDL_Keycode pageKeyCode(std::string_view name);

}  // namespace web
