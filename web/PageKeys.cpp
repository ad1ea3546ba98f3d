#include "web/PageKeys.h"

namespace web {
namespace {

struct NamedKey {
  std::string_view code;
  std::string_view name;
  SDL_Keycode key;
};

constexpr NamedKey kKeys[] = {
    {"Space", "Space", SDLK_SPACE},          {"Enter", "Return", SDLK_RETURN},
    {"NumpadEnter", "Return", SDLK_RETURN},  {"Escape", "Escape", SDLK_ESCAPE},
    {"Backspace", "Backspace", SDLK_BACKSPACE}, {"Tab", "Tab", SDLK_TAB},
    {"ShiftLeft", "Left Shift", SDLK_LSHIFT}, {"ShiftRight", "Right Shift", SDLK_RSHIFT},
    {"ArrowUp", "Up", SDLK_UP},              {"ArrowDown", "Down", SDLK_DOWN},
    {"ArrowLeft", "Left", SDLK_LEFT},        {"ArrowRight", "Right", SDLK_RIGHT},
    {"F5", "F5", SDLK_F5},                   {"F11", "F11", SDLK_F11},
    {"F12", "F12", SDLK_F12},
};

}  // namespace

std::string pageKeyName(std::string_view code) {
  // Letters and digits by where they lie, whatever the keyboard's layout prints on them.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') return std::string(1, code[3]);
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') return std::string(1, code[5]);
  for (const NamedKey& k : kKeys)
    if (k.code == code) return std::string(k.name);
  return {};
}

SDL_Keycode pageKeyCode(std::string_view name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return static_cast<SDL_Keycode>(name[0] - 'A' + 'a');
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<SDL_Keycode>(name[0]);
  for (const NamedKey& k : kKeys)
    if (k.name == name) return k.key;
  return SDLK_UNKNOWN;
}

}  // namespace web
