// The numbers of the command line, of headless scripts and of the window's script
// commands, read in one place and held to one set of limits, so that an option and
// the script command that does the same thing accept the same values, and a message
// never repeats more than a short piece of a bad word.
#pragma once

#include <cfloat>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runner {

// The numbers a word may hold: from min (or above it, when min is excluded) to max;
// whole numbers only when `whole`.
struct NumberRange {
  double min;
  double max;
  bool minIncluded = true;
  bool whole = false;
  // What the numbers count, for messages ("seconds"); empty for plain numbers.
  std::string_view unit = {};
};

namespace limits {

// A run never asks for more than a day of game time: a script's wait, the frames of a
// headless run or a script, the frames of a benchmark.
inline constexpr double kMostGameSeconds = 86400;
// Bounds of the fixed step of headless runs, in seconds. The upper bound is the clamp
// the window applies to a real frame time, so a headless run never takes a longer step
// than the window would.
inline constexpr NumberRange kStep{0.001, 0.1, true, false, "seconds"};
// A day at the shortest step.
inline constexpr NumberRange kFrames{0, kMostGameSeconds / 0.001, true, true};
inline constexpr NumberRange kBenchFrames{1, kFrames.max, true, true};
inline constexpr NumberRange kScriptSeconds{0, kMostGameSeconds, true, false, "seconds"};
inline constexpr NumberRange kMissions{1, 16, true, true};
inline constexpr NumberRange kWindowSide{16, 16384, true, true};
// The share of the window's size the 3D view is drawn at.
inline constexpr NumberRange kRenderScale{0.25, 1};

// The advert simulator's settings.
inline constexpr NumberRange kAdvertLatency{0, 600, true, false, "seconds"};
inline constexpr NumberRange kAdvertExpiry{0, 86400, false, false, "seconds"};
inline constexpr NumberRange kVideoLength{0, 600, false, false, "seconds"};

// Values of the save and of widgets.
inline constexpr NumberRange kInt32{-2147483648.0, 2147483647.0, true, true};
inline constexpr NumberRange kFloat{-FLT_MAX, FLT_MAX};
inline constexpr NumberRange kSlider{-1e6, 1e6};

// The mission's controls and test commands.
inline constexpr NumberRange kAxis{-1, 1};
inline constexpr NumberRange kLook{-1e5, 1e5};
inline constexpr NumberRange kKills{1, 1000, true, true};
inline constexpr NumberRange kDamage{0, 1e6};

// The window's pointer, touches and points in the scene.
inline constexpr NumberRange kPixel{-1e5, 1e5};
inline constexpr NumberRange kFinger{0, 1e9, true, true};
inline constexpr NumberRange kSceneOffset{-1e6, 1e6};

}  // namespace limits

// The number `word` holds when it is written plainly (digits, an optional sign, for a
// decimal range a fraction and an exponent) and lies within `range`; else nothing.
std::optional<double> readNumber(std::string_view word, const NumberRange& range);
// A whole number of 64 bits without a sign (a seed), written as digits only.
std::optional<std::uint64_t> readUnsigned(std::string_view word);

struct WindowSize {
  int width = 0;
  int height = 0;
};
// "WxH" (or "WXH"), each side a whole number within limits::kWindowSide.
std::optional<WindowSize> readWindowSize(std::string_view word);

// What a range accepts: "a whole number from 1 to 16", "seconds, from 0 to 600",
// "seconds, above 0 and at most 86400", "a number from -1 to 1".
std::string describe(const NumberRange& range);

// A word as a message shows it: in single quotes, control characters as '?', and at
// most 40 characters (cut on a character boundary, "..." after the cut).
std::string quoteWord(std::string_view word);

}  // namespace runner
