// The command line: one table of options (name, value, help, what each
// sets), parsing against it, the help text made from it, and where the game
// keeps its save and its log.
//
// Index of this file:
//   [SECTION] The option table: every option with its value and the field it sets
//   [SECTION] Directories: the XDG folders of the save and the log
//   [SECTION] Parsing, the help text and the default paths
#include "runner/Options.h"

#include "runner/AdsCommands.h"
#include "runner/Arguments.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "platform/store/SaveBackend.h"

namespace runner {

namespace {

// [SECTION] The option table ----------------------------------------------------------------------

// Applies a value to the options; returns what was expected when the value
// is not acceptable, or nothing.
using Apply = std::function<std::optional<std::string>(Options&, std::string_view value)>;

// One row of the table, read by both parseOptions and helpText. The views point at string
// literals, so a row owns no text. Only help and version carry an empty apply: parseOptions
// answers those two itself, and calling an empty std::function would throw.
struct OptionSpec {
  std::string_view name;
  std::string_view valueName;  // empty for a flag
  std::string_view help;
  Apply apply;
};

// Makes the setter for an option without a value. It ignores the value it is handed, can only turn
// the field on, and never reports an error, so repeating a flag changes nothing.
Apply flag(bool Options::*field) {
  return [field](Options& o, std::string_view) -> std::optional<std::string> {
    o.*field = true;
    return std::nullopt;
  };
}

// Makes the setter for a free-form text option. An empty value, as in "--script=", is refused, so
// a set field is never an empty string. The lambda keeps its own copy of expected because it runs
// long after this function has returned.
Apply text(std::optional<std::string> Options::*field, std::string expected) {
  return [field, expected](Options& o, std::string_view v) -> std::optional<std::string> {
    if (v.empty()) return expected;
    o.*field = std::string(v);
    return std::nullopt;
  };
}

// Makes the setter for a whole-number option. The range does double duty: it limits what
// readNumber accepts and words the message when the value is refused. The target is unsigned, so
// the range passed in must leave out negative numbers.
Apply count(std::optional<std::uint64_t> Options::*field, NumberRange range) {
  return [field, range](Options& o, std::string_view v) -> std::optional<std::string> {
    auto n = readNumber(v, range);
    if (!n) return describe(range);
    o.*field = static_cast<std::uint64_t>(*n);
    return std::nullopt;
  };
}

// An advert setting: the words of the script command "ads COMMAND VALUE", held to what
// that command accepts.
Apply adsSetting(std::string command, std::string expected) {
  return [command, expected](Options& o, std::string_view v) -> std::optional<std::string> {
    std::vector<std::string> words = {command, std::string(v)};
    // The command is called with a null first argument just for its verdict on the words. Accepted
    // words are then queued in adsCommands, so "--ads-fill off" adds {"fill", "off"} and a second
    // "--ads-fill on" adds another entry behind it.
    if (!v.empty() && adsCommand(nullptr, words).ok) {
      o.adsCommands.push_back(std::move(words));
      return std::nullopt;
    }
    return expected;
  };
}

// Built on the first call and kept until the program ends, so the pointers handed out by
// findOption stay valid. The order of the rows is the order of the lines in the help text.
const std::vector<OptionSpec>& optionTable() {
  static const std::vector<OptionSpec> table = {
      {"help", "", "print this help and exit", {}},
      {"version", "", "print the version and exit", {}},
      {"headless", "", "run without a window", flag(&Options::headless)},
      {"save", "PATH", "save database, or :memory: to keep nothing (default below)",
       [](Options& o, std::string_view v) -> std::optional<std::string> {
         // An empty path has to be refused here: parseOptions takes an empty savePath to mean that
         // --save was not given and fills in the default.
         if (v.empty()) return "a file path or :memory:";
         o.savePath = std::string(v);
         return std::nullopt;
       }},
      {"seed", "N", "random seed, 0 to 2^64-1 (default: picked at start)",
       [](Options& o, std::string_view v) -> std::optional<std::string> {
         // Zero is a seed like the others: "--seed 0" sets the optional to 0, which differs from
         // leaving it unset.
         auto n = readUnsigned(v);
         if (!n) return "an unsigned 64-bit integer";
         o.seed = *n;
         return std::nullopt;
       }},
      {"dt", "S", "headless frame step in seconds, 0.001 to 0.1 (default 1/60)",
       [](Options& o, std::string_view v) -> std::optional<std::string> {
         auto s = readNumber(v, limits::kStep);
         if (!s) return describe(limits::kStep);
         o.dt = *s;
         return std::nullopt;
       }},
      {"frames", "N", "run N frames, then quit", count(&Options::frames, limits::kFrames)},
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
         // The message gives both the shape and the bounds of a side, because readWindowSize
         // reports a malformed size and a refused one in the same way, with no result.
         auto size = readWindowSize(v);
         if (!size) return "WIDTHxHEIGHT such as 1280x720, each " + describe(limits::kWindowSide);
         o.window = *size;
         return std::nullopt;
       }},
      {"screenshot", "FILE", "write a PNG of the last frame drawn to FILE",
       text(&Options::screenshotPath, "a file path")},
      {"audio-out", "FILE", "headless: mix the game's sound into the WAV file FILE and log its levels",
       text(&Options::audioOut, "a file path")},
      {"bench-frames", "N", "time N frames, each against a baseline frame, and print the ratio",
       count(&Options::benchFrames, limits::kBenchFrames)},
      {"render-scale", "S",
       "draw the 3D view at S times the window's size, 0.25 to 1 (default 1, on a software renderer 0.5)",
       [](Options& o, std::string_view v) -> std::optional<std::string> {
         auto s = readNumber(v, limits::kRenderScale);
         if (!s) return describe(limits::kRenderScale);
         o.renderScale = *s;
         return std::nullopt;
       }},
      {"autoplay", "", "play the missions unattended", flag(&Options::autoplay)},
      {"screenshot-dir", "DIR",
       "with --autoplay: play in a window (offscreen without a display) and keep a picture of each screen and a "
       "summary in DIR",
       text(&Options::screenshotDir, "a folder")},
      {"missions", "N", "number of missions to play, 1 to 16",
       [](Options& o, std::string_view v) -> std::optional<std::string> {
         auto n = readNumber(v, limits::kMissions);
         if (!n) return describe(limits::kMissions);
         o.missions = static_cast<int>(*n);
         return std::nullopt;
       }},
      {"skill", "strong|human", "how well the autoplay bot plays (default strong)",
       [](Options& o, std::string_view v) -> std::optional<std::string> {
         // The match is exact, so "Human" is refused. Past this check the value is one of the two
         // words, which is why the next line needs to test for only one of them.
         if (v != "strong" && v != "human") return "strong or human";
         o.skill = v == "human" ? BotSkill::Human : BotSkill::Strong;
         return std::nullopt;
       }},
      {"ads-fill", "on|off", "whether the advert simulator fills requests", adsSetting("fill", "on or off")},
      {"ads-fill-unit", "UNIT=on|off", "whether the advert simulator fills requests of UNIT",
       [](Options& o, std::string_view v) -> std::optional<std::string> {
         // Splits at the last '=', so a unit name may itself contain one. parseOptions splits the
         // argument at the first '=', so "--ads-fill-unit=a=b=on" arrives here as "a=b=on" and
         // gives unit "a=b" and fill "on".
         auto equals = v.rfind('=');
         std::string_view unit = equals == std::string_view::npos ? v : v.substr(0, equals);
         std::string_view fill = equals == std::string_view::npos ? "" : v.substr(equals + 1);
         // The script command takes the state before the unit, the reverse of the command line:
         // "UNIT=off" becomes {"fill", "off", "UNIT"}.
         std::vector<std::string> words = {"fill", std::string(fill), std::string(unit)};
         if (unit.empty() || !adsCommand(nullptr, words).ok) return "UNIT=on or UNIT=off";
         o.adsCommands.push_back(std::move(words));
         return std::nullopt;
       }},
      {"ads-latency", "S", "seconds until a requested advert loads, 0 to 600",
       adsSetting("latency", describe(limits::kAdvertLatency))},
      {"ads-expire-after", "S|never", "seconds until a loaded advert expires, or never",
       adsSetting("expire-after", describe(limits::kAdvertExpiry) + ", or never")},
      {"ads-video-length", "S", "length of a rewarded video in seconds, up to 600",
       adsSetting("video-length", describe(limits::kVideoLength))},
      {"ads-rewarded", "MODE", "rewarded videos: normal, not-shown or fail",
       adsSetting("rewarded", "normal, not-shown or fail")},
  };
  return table;
}

// Looks for the exact name without its dashes; abbreviations do not match. Returns null for an
// unknown name, which the caller must test before use.
const OptionSpec* findOption(std::string_view name) {
  for (const OptionSpec& spec : optionTable()) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

// Starts from a fresh result, so options read before the fault are dropped and the caller gets
// only the message.
ParseResult failure(std::string message) {
  ParseResult result;
  result.action = ParseResult::Action::Fail;
  result.error = "commando: " + std::move(message);
  return result;
}

// [SECTION] Directories ---------------------------------------------------------------------------

std::string homeDirectory() {
  // An empty HOME counts as unset. The user's entry in the password database comes next, and the
  // current directory is the last resort, so the result is never null. Both C strings are copied
  // into the returned string.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return ".";
}

// The base directory named by an XDG variable; a relative or empty value is
// ignored, as the XDG rules ask.
std::string xdgBase(const char* variable, const char* underHome) {
  // Testing the first character for '/' rejects empty and relative values at once. With
  // XDG_STATE_HOME=state and HOME=/home/me, the result is /home/me/.local/state.
  if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
  return homeDirectory() + "/" + underHome;
}

}  // namespace

// [SECTION] Parsing, the help text and the default paths ------------------------------------------

ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A view into args, which outlives the loop. Replacing "-h" with a literal is fine too, as
    // literals last for the whole run.
    std::string_view arg = args[i];
    if (arg == "-h") arg = "--help";
    if (!arg.starts_with("--")) {
      // A lone "-" is not taken for an option; it falls through to the "unexpected argument"
      // message. As the value of an option, as in "--script -", it never reaches this test.
      if (arg.starts_with("-") && arg.size() > 1) {
        return failure("unknown option " + quoteWord(arg) + " (see commando --help)");
      }
      return failure("unexpected argument " + quoteWord(arg) + " (see commando --help)");
    }
    std::string_view name = arg.substr(2);
    // The optional keeps "--save=" (a value was given, and it is empty) apart from "--save" (no
    // value yet, so the next argument is tried).
    std::optional<std::string_view> inlineValue;
    if (auto equals = name.find('='); equals != std::string_view::npos) {
      inlineValue = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const OptionSpec* spec = findOption(name);
    if (spec == nullptr) {
      return failure("unknown option " + quoteWord("--" + std::string(name)) + " (see commando --help)");
    }
    if (spec->valueName.empty()) {
      if (inlineValue) return failure("option '--" + std::string(name) + "' takes no value");
      // Help and version return at once with default options: later arguments are not looked at,
      // so a mistake after --help goes unreported, while one before it has already ended the
      // parse. They must return before the apply call below, since their rows have none.
      if (name == "help") return ParseResult{ParseResult::Action::ShowHelp, {}, {}};
      if (name == "version") return ParseResult{ParseResult::Action::ShowVersion, {}, {}};
      spec->apply(result.options, {});
      continue;
    }
    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("--")) {
      // Moving i forward consumes the value, so the loop does not read it again as an argument.
      value = args[++i];
    } else {
      return failure("option '--" + std::string(name) + "' needs a value (" + std::string(spec->valueName) + ")");
    }
    // A returned string means refusal and says what was expected; an empty optional means the
    // value is now stored.
    if (auto expected = spec->apply(result.options, value)) {
      return failure("invalid value " + quoteWord(value) + " for --" + std::string(name) + " (expected " +
                     *expected + ")");
    }
  }
  // Filled in after the loop, so the default path is worked out only for a command line that
  // parsed without a fault.
  if (result.options.savePath.empty()) result.options.savePath = defaultSavePath();
  return result;
}

ParseResult parseOptions(int argc, char** argv) {
  std::vector<std::string> args;
  // With argc 0 or 1 the list stays empty, which parses to a run with the defaults.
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
    // Pads the left part so the help texts line up, with at least two spaces between. "  --seed N"
    // has 10 characters and grows to 31. The longest row, "  --ads-fill-unit UNIT=on|off", has 29,
    // which with the two spaces is exactly 31; a longer one would push its help text to the right.
    left.resize(std::max(left.size() + 2, kHelpColumn), ' ');
    text += left + std::string(spec.help) + "\n";
  }
  text +=
      "\n"
      "Values are given as --opt VALUE or --opt=VALUE.\n"
      "Save:  $XDG_DATA_HOME/commando/save.db, else ~/.local/share/commando/save.db\n"
      "Log:   $XDG_STATE_HOME/commando/log.txt, else ~/.local/state/commando/log.txt\n"
      "Settings (window only): $XDG_CONFIG_HOME/commando/settings.json, else ~/.config/commando/settings.json\n"
      "Exit status: 0 on success, 1 when a script expectation fails,\n"
      "2 on a usage, script or content error.\n";
  return text;
}

// Needs the eng:: prefix: without it the call would find this very function and recurse without
// end.
std::string defaultSavePath() { return eng::defaultSavePath(); }

std::string defaultLogPath() { return xdgBase("XDG_STATE_HOME", ".local/state") + "/commando/log.txt"; }

std::string defaultSettingsPath() { return xdgBase("XDG_CONFIG_HOME", ".config") + "/commando/settings.json"; }

}  // namespace runner
