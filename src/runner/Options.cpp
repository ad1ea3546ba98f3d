#include "runner/Options.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "platform/store/SaveBackend.h"

namespace runner {

namespace {

// --- values --------------------------------------------------------------

std::optional<std::uint64_t> toUnsigned(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> toNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Seconds in (min, max] when the minimum is excluded, else in [min, max].
struct Seconds {
  double min;
  bool minIncluded;
  double max;
};

std::string describe(Seconds range) {
  auto number = [](double v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
  };
  return std::string("seconds, ") + (range.minIncluded ? "from " : "above ") + number(range.min) +
         (range.minIncluded ? " to " : " and at most ") + number(range.max);
}

bool within(double value, Seconds range) {
  bool aboveMin = range.minIncluded ? value >= range.min : value > range.min;
  return aboveMin && value <= range.max;
}

std::optional<double> toSeconds(std::string_view text, Seconds range) {
  auto value = toNumber(text);
  if (!value || !within(*value, range)) return std::nullopt;
  return value;
}

std::optional<WindowSize> toWindowSize(std::string_view text) {
  auto cross = text.find_first_of("xX");
  if (cross == std::string_view::npos) return std::nullopt;
  auto width = toUnsigned(text.substr(0, cross));
  auto height = toUnsigned(text.substr(cross + 1));
  auto fits = [](std::optional<std::uint64_t> v) { return v && *v >= 16 && *v <= 16384; };
  if (!fits(width) || !fits(height)) return std::nullopt;
  return WindowSize{static_cast<int>(*width), static_cast<int>(*height)};
}

// Shows an argument in a message without letting it break the line.
std::string shown(std::string_view text) {
  std::string out;
  for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return out;
}

// --- the option table --------------------------------------------------------

// Applies a value to the options; returns what was expected when the value
// is not acceptable, or nothing.
using Apply = std::function<std::optional<std::string>(Options&, std::string_view value)>;

struct OptionSpec {
  std::string_view name;
  std::string_view valueName;  // empty for a flag
  std::string_view help;
  Apply apply;
};

Apply flag(bool Options::*field) {
  return [field](Options& o, std::string_view) -> std::optional<std::string> {
    o.*field = true;
    return std::nullopt;
  };
}

Apply text(std::optional<std::string> Options::*field, std::string expected) {
  return [field, expected](Options& o, std::string_view v) -> std::optional<std::string> {
    if (v.empty()) return expected;
    o.*field = std::string(v);
    return std::nullopt;
  };
}

Apply count(std::optional<std::uint64_t> Options::*field, std::uint64_t min) {
  return [field, min](Options& o, std::string_view v) -> std::optional<std::string> {
    auto n = toUnsigned(v);
    if (!n || *n < min) return min == 0 ? "a whole number, 0 or more" : "a whole number, 1 or more";
    o.*field = *n;
    return std::nullopt;
  };
}

// An advert setting whose value is one word of a fixed set.
Apply adsChoice(std::string command, std::vector<std::string> choices) {
  return [command, choices](Options& o, std::string_view v) -> std::optional<std::string> {
    for (const std::string& choice : choices) {
      if (v == choice) {
        o.adsCommands.push_back({command, choice});
        return std::nullopt;
      }
    }
    std::string expected;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      expected += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
    }
    return expected;
  };
}

// An advert setting given in seconds, with "never" allowed when never is set.
Apply adsSeconds(std::string command, Seconds range, bool never) {
  return [command, range, never](Options& o, std::string_view v) -> std::optional<std::string> {
    if (never && v == "never") {
      o.adsCommands.push_back({command, "never"});
      return std::nullopt;
    }
    if (!toSeconds(v, range)) return describe(range) + (never ? ", or never" : "");
    o.adsCommands.push_back({command, std::string(v)});
    return std::nullopt;
  };
}

constexpr Seconds kStep{kShortestStep, true, kLongestStep};
constexpr Seconds kLatency{0, true, 600};
constexpr Seconds kExpiry{0, false, 86400};
constexpr Seconds kVideoLength{0, false, 600};

const std::vector<OptionSpec>& optionTable() {
  static const std::vector<OptionSpec> table = {
      {"help", "", "print this help and exit", {}},
      {"version", "", "print the version and exit", {}},
      {"headless", "", "run without a window", flag(&Options::headless)},
      {"save", "PATH", "save database, or :memory: to keep nothing (default below)",
       [](Options& o, std::string_view v) -> std::optional<std::string> {
         if (v.empty()) return "a file path or :memory:";
         o.savePath = std::string(v);
         return std::nullopt;
       }},
      {"seed", "N", "random seed, 0 to 2^64-1 (default: picked at start)",
       [](Options& o, std::string_view v) -> std::optional<std::string> {
         auto n = toUnsigned(v);
         if (!n) return "an unsigned 64-bit integer";
         o.seed = *n;
         return std::nullopt;
       }},
      {"dt", "S", "headless frame step in seconds, 0.001 to 0.1 (default 1/60)",
       [](Options& o, std::string_view v) -> std::optional<std::string> {
         auto s = toSeconds(v, kStep);
         if (!s) return describe(kStep);
         o.dt = *s;
         return std::nullopt;
       }},
      {"frames", "N", "run N frames, then quit", count(&Options::frames, 0)},
      {"script", "FILE", "run the headless script FILE (- for standard input)",
       text(&Options::scriptPath, "a file path or -")},
      {"content", "DIR", "read the content files from DIR", text(&Options::contentDir, "a directory")},
      {"clear-game-data", "", "erase the save before starting", flag(&Options::clearGameData)},
      {"check-content", "", "check the content files and exit",
       flag(&Options::checkContent)},
      {"start-scene", "NAME", "start in scene NAME instead of the boot scene",
       text(&Options::startScene, "a scene name")},
      {"window", "WxH", "window size in pixels, such as 1280x720",
       [](Options& o, std::string_view v) -> std::optional<std::string> {
         auto size = toWindowSize(v);
         if (!size) return "WIDTHxHEIGHT such as 1280x720, each from 16 to 16384";
         o.window = *size;
         return std::nullopt;
       }},
      {"screenshot", "FILE", "write a PNG of the last frame drawn to FILE",
       text(&Options::screenshotPath, "a file path")},
      {"audio-out", "FILE", "headless: mix the game's sound into the WAV file FILE and log its levels",
       text(&Options::audioOut, "a file path")},
      {"bench-frames", "N", "time N frames and report the frame times",
       count(&Options::benchFrames, 1)},
      {"autoplay", "", "play the missions unattended", flag(&Options::autoplay)},
      {"missions", "N", "number of missions to play, 1 to 16",
       [](Options& o, std::string_view v) -> std::optional<std::string> {
         auto n = toUnsigned(v);
         if (!n || *n < 1 || *n > 16) return "a whole number from 1 to 16";
         o.missions = static_cast<int>(*n);
         return std::nullopt;
       }},
      {"ads-fill", "on|off", "whether the advert simulator fills requests", adsChoice("fill", {"on", "off"})},
      {"ads-fill-unit", "UNIT=on|off", "whether the advert simulator fills requests of UNIT",
       [](Options& o, std::string_view v) -> std::optional<std::string> {
         auto equals = v.rfind('=');
         std::string_view unit = equals == std::string_view::npos ? v : v.substr(0, equals);
         std::string_view fill = equals == std::string_view::npos ? "" : v.substr(equals + 1);
         if (unit.empty() || (fill != "on" && fill != "off")) return "UNIT=on or UNIT=off";
         o.adsCommands.push_back({"fill", std::string(fill), std::string(unit)});
         return std::nullopt;
       }},
      {"ads-latency", "S", "seconds until a requested advert loads, 0 to 600", adsSeconds("latency", kLatency, false)},
      {"ads-expire-after", "S|never", "seconds until a loaded advert expires, or never",
       adsSeconds("expire-after", kExpiry, true)},
      {"ads-video-length", "S", "length of a rewarded video in seconds, up to 600",
       adsSeconds("video-length", kVideoLength, false)},
      {"ads-rewarded", "MODE", "rewarded videos: normal, not-shown or fail",
       adsChoice("rewarded", {"normal", "not-shown", "fail"})},
  };
  return table;
}

const OptionSpec* findOption(std::string_view name) {
  for (const OptionSpec& spec : optionTable()) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

ParseResult failure(std::string message) {
  ParseResult result;
  result.action = ParseResult::Action::Fail;
  result.error = "commando: " + std::move(message);
  return result;
}

// --- directories -----------------------------------------------------------

std::string homeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return ".";
}

// The base directory named by an XDG variable; a relative or empty value is
// ignored, as the XDG rules ask.
std::string xdgBase(const char* variable, const char* underHome) {
  if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
  return homeDirectory() + "/" + underHome;
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "-h") arg = "--help";
    if (!arg.starts_with("--")) {
      if (arg.starts_with("-") && arg.size() > 1) {
        return failure("unknown option '" + shown(arg) + "' (see commando --help)");
      }
      return failure("unexpected argument '" + shown(arg) + "' (see commando --help)");
    }
    std::string_view name = arg.substr(2);
    std::optional<std::string_view> inlineValue;
    if (auto equals = name.find('='); equals != std::string_view::npos) {
      inlineValue = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const OptionSpec* spec = findOption(name);
    if (spec == nullptr) {
      return failure("unknown option '--" + shown(name) + "' (see commando --help)");
    }
    if (spec->valueName.empty()) {
      if (inlineValue) return failure("option '--" + std::string(name) + "' takes no value");
      if (name == "help") return ParseResult{ParseResult::Action::ShowHelp, {}, {}};
      if (name == "version") return ParseResult{ParseResult::Action::ShowVersion, {}, {}};
      spec->apply(result.options, {});
      continue;
    }
    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("--")) {
      value = args[++i];
    } else {
      return failure("option '--" + std::string(name) + "' needs a value (" + std::string(spec->valueName) + ")");
    }
    if (auto expected = spec->apply(result.options, value)) {
      return failure("invalid value '" + shown(value) + "' for --" + std::string(name) + " (expected " +
                     *expected + ")");
    }
  }
  if (result.options.savePath.empty()) result.options.savePath = defaultSavePath();
  return result;
}

ParseResult parseOptions(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parseOptions(args);
}

std::string helpText() {
  constexpr std::size_t kHelpColumn = 31;
  std::string text =
      "Usage: commando [OPTION]...\n"
      "A first-person commando game: a window when a display is there, or --headless.\n"
      "\n"
      "Options:\n";
  for (const OptionSpec& spec : optionTable()) {
    std::string left = "  --";
    left += spec.name;
    if (!spec.valueName.empty()) {
      left += ' ';
      left += spec.valueName;
    }
    left.resize(std::max(left.size() + 2, kHelpColumn), ' ');
    text += left + std::string(spec.help) + "\n";
  }
  text +=
      "\n"
      "Values are given as --opt VALUE or --opt=VALUE.\n"
      "Save:  $XDG_DATA_HOME/commando/save.db, else ~/.local/share/commando/save.db\n"
      "Log:   $XDG_STATE_HOME/commando/log.txt, else ~/.local/state/commando/log.txt\n"
      "Exit status: 0 on success, 1 when a script expectation fails,\n"
      "2 on a usage, script or content error.\n";
  return text;
}

std::string defaultSavePath() { return eng::defaultSavePath(); }

std::string defaultLogPath() { return xdgBase("XDG_STATE_HOME", ".local/state") + "/commando/log.txt"; }

}  // namespace runner
