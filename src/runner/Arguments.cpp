/*
 * Turns words into checked numbers, and writes the ranges and words that messages quote. A reader
 * accepts a word only when all of it parses and the value fits, and otherwise returns nullopt
 * without a reason; callers build the message from describe() and quoteWord().
 */
#include "runner/Arguments.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace runner {

namespace {

constexpr std::size_t kLongestShown = 40;

// A bound as a message writes it: whole bounds without a fraction or an exponent.
std::string bound(double value) {
  char buffer[64];
  // Below 1e15 a whole double converts to long long exactly. Without this branch to_chars picks
  // the shortest form and writes 100000 as "1e+05".
  if (std::fabs(value) < 1e15 && value == std::floor(value)) {
    return std::to_string(static_cast<long long>(value));
  }
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool within(double value, const NumberRange& range) {
  const bool aboveMin = range.minIncluded ? value >= range.min : value > range.min;
  return aboveMin && value <= range.max;
}

}  // namespace

std::optional<double> readNumber(std::string_view word, const NumberRange& range) {
  // from_chars takes neither a leading '+' nor spaces; a word holds neither.
  if (word.empty()) return std::nullopt;
  const char* end = word.data() + word.size();
  double value = 0;
  if (range.whole) {
    std::int64_t whole = 0;
    // Parsing as an integer makes "2.5" stop at the dot, short of the end, and so be refused.
    const auto [stop, ec] = std::from_chars(word.data(), end, whole);
    if (ec != std::errc() || stop != end) return std::nullopt;
    value = static_cast<double>(whole);
  } else {
    const auto [stop, ec] = std::from_chars(word.data(), end, value);
    // from_chars accepts "inf" and "nan", so finiteness needs its own test.
    if (ec != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  }
  if (!within(value, range)) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> readUnsigned(std::string_view word) {
  if (word.empty() || word.front() < '0' || word.front() > '9') return std::nullopt;
  std::uint64_t value = 0;
  const auto [stop, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // A number too large for 64 bits sets ec and is refused, not wrapped.
  if (ec != std::errc() || stop != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<WindowSize> readWindowSize(std::string_view word) {
  const auto cross = word.find_first_of("xX");
  if (cross == std::string_view::npos) return std::nullopt;
  // "x720" fails on its empty width, and "1280x720x2" fails because the height "720x2" does not
  // parse to its end.
  const auto width = readNumber(word.substr(0, cross), limits::kWindowSide);
  const auto height = readNumber(word.substr(cross + 1), limits::kWindowSide);
  if (!width || !height) return std::nullopt;
  return WindowSize{static_cast<int>(*width), static_cast<int>(*height)};
}

std::string describe(const NumberRange& range) {
  // The unit is left out for whole ranges. A fractional range in "seconds", above 0 up to 60,
  // reads "seconds, above 0 and at most 60".
  std::string what = range.whole ? "a whole number" : range.unit.empty() ? "a number" : std::string(range.unit) + ",";
  if (range.minIncluded) return what + " from " + bound(range.min) + " to " + bound(range.max);
  return what + " above " + bound(range.min) + " and at most " + bound(range.max);
}

std::string quoteWord(std::string_view word) {
  std::string out = "'";
  std::size_t characters = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto byte = static_cast<unsigned char>(word[i]);
    // A character starts at every byte that is not a UTF-8 continuation byte.
    if ((byte & 0xC0) != 0x80 && ++characters > kLongestShown) {
      // The cut falls where the 41st character would start, so a multi-byte character is never
      // split.
      out += "...";
      break;
    }
    // Control bytes become '?', which keeps a quoted word on one line.
    out += byte < 0x20 || byte == 0x7f ? '?' : word[i];
  }
  return out + "'";
}

}  // namespace runner
