/*
 * Converts the argument of a by-name call to the type the bound member takes, and hands a returned
 * sequence to its component.
 */
#include "platform/core/Method.h"

#include <cmath>

#include "platform/core/Component.h"

namespace eng {

int argInt(const Arg& a) {
  if (auto* v = std::get_if<int>(&a)) return *v;
  // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3, where a plain cast
  // would give 2.
  if (auto* v = std::get_if<float>(&a)) return static_cast<int>(std::lround(*v));
  if (auto* v = std::get_if<bool>(&a)) return *v ? 1 : 0;
  return 0;
}

float argFloat(const Arg& a) {
  if (auto* v = std::get_if<float>(&a)) return *v;
  if (auto* v = std::get_if<int>(&a)) return static_cast<float>(*v);
  if (auto* v = std::get_if<bool>(&a)) return *v ? 1.0f : 0.0f;
  return 0.0f;
}

bool argBool(const Arg& a) {
  if (auto* v = std::get_if<bool>(&a)) return *v;
  if (auto* v = std::get_if<int>(&a)) return *v != 0;
  if (auto* v = std::get_if<float>(&a)) return *v != 0.0f;
  return false;
}

std::string argString(const Arg& a) {
  // Numbers and bools are not formatted as text; they come out as an empty string.
  if (auto* v = std::get_if<std::string>(&a)) return *v;
  return {};
}

void startSequenceOn(Component& c, Sequence seq) { c.startSequence(std::move(seq)); }

}  // namespace eng
