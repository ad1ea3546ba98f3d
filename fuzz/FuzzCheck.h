// Checks shared by the fuzz targets. A broken promise prints what was wrong and
// aborts, which libFuzzer reports as a crash and saves the input that caused it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

namespace fuzz {

[[noreturn]] inline void broken(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "\nfuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void check(bool ok, std::string_view what, std::string_view detail = {}) {
  if (!ok) broken(what, detail);
}

// An exception of a type the code under test does not document for bad input.
[[noreturn]] inline void unexpected(const std::exception& e) {
  broken(std::string("undocumented exception type ") + typeid(e).name(), e.what());
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing past U+10FFFF. Written apart from the parsers under test
// so that it can catch them out.
inline bool isUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra;
    char32_t code;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xe0) == 0xc0) {
      extra = 1;
      code = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
      extra = 2;
      code = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
      extra = 3;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

// True when text holds a C0 control character or DEL (a tab only when
// tabOk is false).
inline bool hasControl(std::string_view text, bool tabOk = false) {
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && !(tabOk && c == '\t')) || u == 0x7f) return true;
  }
  return false;
}

// A message a player or developer reads: not empty, one line of printable,
// well-formed text.
inline void checkMessage(std::string_view message, std::string_view what) {
  check(!message.empty(), std::string(what) + ": empty message");
  check(!hasControl(message), std::string(what) + ": control character in the message", message);
  check(isUtf8(message), std::string(what) + ": message is not well-formed UTF-8", message);
}

}  // namespace fuzz
