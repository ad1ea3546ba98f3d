// What the campaign bot reads off the screen and presses on it.
#include <charconv>

#include "platform/ui/Widgets.h"
#include "runner/AutoplayParts.h"

namespace runner::autoplay {

// A switched-off parent hides the object too, so null means either that nothing is at the path or
// that it cannot be seen.
eng::GameObject* visible(eng::Engine& engine, std::string_view path) {
  eng::GameObject* o = engine.findPath(path);
  return o && o->activeInHierarchy() ? o : nullptr;
}

// Null covers four cases alike: no object, a hidden one, one without a button, and a button that
// is not usable.
eng::ui::Button* pressable(eng::Engine& engine, std::string_view path) {
  eng::GameObject* o = visible(engine, path);
  eng::ui::Button* b = o ? o->get<eng::ui::Button>() : nullptr;
  return b && b->usable() ? b : nullptr;
}

bool press(eng::Engine& engine, std::string_view path) {
  eng::ui::Button* b = pressable(engine, path);
  return b && b->press();
}

std::string textAt(eng::Engine& engine, std::string_view path) {
  eng::GameObject* o = visible(engine, path);
  const eng::ui::Text* t = o ? o->get<eng::ui::Text>() : nullptr;
  return t ? t->text : std::string();
}

// Reads a leading whole number and ignores what follows: " 12/30" gives 12. Text without leading
// digits, a missing label or a number too big for int gives nullopt.
std::optional<int> numberAt(eng::Engine& engine, std::string_view path) {
  const std::string text = textAt(engine, path);
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && *begin == ' ') ++begin;
  int value = 0;
  auto [stop, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || stop == begin) return std::nullopt;
  return value;
}

}  // namespace runner::autoplay
