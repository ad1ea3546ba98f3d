/*
 * Turns the browser's key codes and mouse button numbers into the names used by bindings, and
 * brings names written by a player to that same spelling. Two constant tables hold the irregular
 * names, while letters, digits and F1 to F12 are worked out by rule. Both directions read the same
 * tables, so a name added there is known to page events and settings alike.
 */
#include "web/PageKeys.h"

#include <array>

#include "platform/services/DesktopSettings.h"

namespace web {
namespace {

struct NamedKey {
  std::string_view code;
  std::string_view name;
};

// The names are those the desktop's SDL gives the same keys.
constexpr NamedKey kKeys[] = {
    {"Space", "Space"},        {"Enter", "Return"},          {"NumpadEnter", "Keypad Enter"},
    {"Escape", "Escape"},      {"Backspace", "Backspace"},   {"Tab", "Tab"},
    {"ShiftLeft", "Left Shift"}, {"ShiftRight", "Right Shift"}, {"ControlLeft", "Left Ctrl"},
    {"ControlRight", "Right Ctrl"}, {"AltLeft", "Left Alt"},  {"AltRight", "Right Alt"},
    {"ArrowUp", "Up"},         {"ArrowDown", "Down"},        {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},   {"CapsLock", "CapsLock"},     {"Minus", "-"},
    {"Equal", "="},            {"BracketLeft", "["},         {"BracketRight", "]"},
    {"Semicolon", ";"},        {"Quote", "'"},               {"Backquote", "`"},
    {"Backslash", "\\"},       {"Comma", ","},               {"Period", "."},
    {"Slash", "/"},            {"Insert", "Insert"},         {"Delete", "Delete"},
    {"Home", "Home"},          {"End", "End"},               {"PageUp", "PageUp"},
    {"PageDown", "PageDown"},
};

// The position is the MouseEvent.button number, so the order matters: 0 is left, 1 middle, 2
// right.
constexpr std::array<std::string_view, 5> kMouseButtons{"Mouse Left", "Mouse Middle", "Mouse Right", "Mouse Back",
                                                        "Mouse Forward"};

}  // namespace

// Letters and digits keep only their last character: "KeyW" gives "W", "Digit7" gives "7".
std::string pageKeyName(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') return std::string(1, code[3]);
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') return std::string(1, code[5]);
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    const int number = std::stoi(std::string(code.substr(1)));
    // "F13" has the right shape but fails this range, finds no table entry either and ends as an
    // empty name.
    if (number >= 1 && number <= 12) return std::string(code);
  }
  for (const NamedKey& k : kKeys)
    if (k.code == code) return std::string(k.name);
  return {};
}

std::string pageMouseButtonName(int button) {
  return button >= 0 && button < static_cast<int>(kMouseButtons.size()) ? std::string(kMouseButtons[button]) : "";
}

// Returns the table's spelling, not the player's.
std::optional<std::string> pageKeyNameOf(std::string_view written) {
  for (std::string_view name : kMouseButtons)
    if (eng::sameKey(name, written)) return std::string(name);
  for (const NamedKey& k : kKeys)
    if (eng::sameKey(k.name, written)) return std::string(k.name);
  // Punctuation such as "-" is already matched in the table. The unsigned char casts matter
  // because a negative char is undefined behaviour for isalnum and toupper.
  if (written.size() == 1 && std::isalnum(static_cast<unsigned char>(written[0])))
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(written[0]))));
  for (int f = 1; f <= 12; ++f)
    if (eng::sameKey("F" + std::to_string(f), written)) return "F" + std::to_string(f);
  return std::nullopt;
}

}  // namespace web
