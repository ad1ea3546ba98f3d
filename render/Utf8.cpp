/*
 * Decodes UTF-8 in one loop that reads a lead byte, gathers its continuation bytes, checks the
 * result and moves on by the bytes used.
 */
#include "render/Utf8.h"

#include <algorithm>

namespace render {

std::u32string decodeUtf8(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
      length = 2;
      cp = b0 & 0x1F;
      minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      length = 3;
      cp = b0 & 0x0F;
      minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      length = 4;
      cp = b0 & 0x07;
      minimum = 0x10000;
    }
    int used = 1;
    // A stray continuation byte matches no lead pattern, so length stays 0 and it is replaced
    // alone.
    bool ok = length > 0;
    for (; ok && used < length; ++used) {
      if (i + static_cast<std::size_t>(used) >= n) {
        ok = false;
        break;
      }
      auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(used)]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      out.push_back(cp);
      i += static_cast<std::size_t>(length);
    } else {
      out.push_back(kReplacement);
      // Skip the lead byte and the continuation bytes that belonged to it.
      i += static_cast<std::size_t>(std::max(used, 1));
    }
  }
  return out;
}

}  // namespace render
