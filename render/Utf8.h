#pragma once

#include <string>
#include <string_view>

namespace render {

// Decodes UTF-8 text into code points. Anything malformed (stray continuation
// bytes, truncated or overlong sequences, surrogates, values past U+10FFFF)
// becomes one U+FFFD per bad byte run, so bad text still draws.
std::u32string decodeUtf8(std::string_view text);

}  // namespace render
