// The command line: every option in both spellings, the faults a user can
// make, and the default paths taken from the XDG variables.
#include "runner/Options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace runner {
namespace {

using Action = ParseResult::Action;
using Words = std::vector<std::string>;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // Saves the present value before changing it, so the destructor can bring it back. A null value
  // removes the variable, which differs from setting it to an empty string.
  ScopedEnv& set(const char* name, const char* value) {
    remember(name);
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
    return *this;
  }
  ~ScopedEnv() {
    // Goes backwards because a name may be set twice. With A at 1, set to 2 and then to 3, the
    // list holds 1 and then 2; undoing the newest first ends on 1, while going forwards would
    // leave 2.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  // Must run before the variable is changed: getenv returns a pointer that a later setenv or
  // unsetenv may invalidate, so the text is copied here. A missing variable is kept as nullopt,
  // apart from an empty one.
  void remember(const char* name) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// One command line that must be read without an error. The name becomes part of the test's name,
// so it has to be unique within the table and made of letters, digits and underscores.
struct AcceptCase {
  const char* name;
  Words args;
  std::function<void(const Options&)> check;
};

class AcceptedOptions : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(AcceptedOptions, SetTheirField) {
  const AcceptCase& c = GetParam();
  ParseResult r = parseOptions(c.args);
  // Stops here when the reading fails and prints the parser's message, so check never looks at
  // options from a command line that was refused.
  ASSERT_EQ(r.action, Action::Run) << r.error;
  c.check(r.options);
}

// A function and not a list inside the instantiation, because the help test calls it too and
// expects a help line for each option named in these args. A new option in the help needs a case
// here, or that test fails on its count. When an option with a single value is repeated, the later
// value wins: --seed 1 --seed=2 gives 2.
std::vector<AcceptCase> acceptCases() {
  return {
      {"headless", {"--headless"}, [](const Options& o) { EXPECT_TRUE(o.headless); }},
      {"save", {"--save", "/tmp/a.db"}, [](const Options& o) { EXPECT_EQ(o.savePath, "/tmp/a.db"); }},
      {"save_equals", {"--save=/tmp/b c.db"}, [](const Options& o) { EXPECT_EQ(o.savePath, "/tmp/b c.db"); }},
      {"save_memory", {"--save", ":memory:"}, [](const Options& o) { EXPECT_EQ(o.savePath, ":memory:"); }},
      {"seed_zero", {"--seed", "0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0u); }},
      {"seed_largest", {"--seed=18446744073709551615"},
       [](const Options& o) { EXPECT_EQ(o.seed, 18446744073709551615u); }},
      {"dt", {"--dt", "0.02"}, [](const Options& o) { EXPECT_DOUBLE_EQ(o.dt, 0.02); }},
      {"dt_bounds", {"--dt=0.1", "--dt", "0.001"}, [](const Options& o) { EXPECT_DOUBLE_EQ(o.dt, 0.001); }},
      {"frames_zero", {"--frames", "0"}, [](const Options& o) { EXPECT_EQ(o.frames, 0u); }},
      {"frames", {"--frames=600"}, [](const Options& o) { EXPECT_EQ(o.frames, 600u); }},
      {"script", {"--script", "run.script"}, [](const Options& o) { EXPECT_EQ(o.scriptPath, "run.script"); }},
      {"script_stdin", {"--script", "-"}, [](const Options& o) { EXPECT_EQ(o.scriptPath, "-"); }},
      {"content", {"--content=/data/content"}, [](const Options& o) { EXPECT_EQ(o.contentDir, "/data/content"); }},
      {"clear_game_data", {"--clear-game-data"}, [](const Options& o) { EXPECT_TRUE(o.clearGameData); }},
      {"check_content", {"--check-content"}, [](const Options& o) { EXPECT_TRUE(o.checkContent); }},
      {"start_scene", {"--start-scene", "Scene-Game"}, [](const Options& o) { EXPECT_EQ(o.startScene, "Scene-Game"); }},
      {"window", {"--window", "1280x720"},
       [](const Options& o) {
         // window has no value unless the option was given, so it is tested before it is
         // dereferenced. ASSERT leaves only this lambda, which is enough since nothing follows the
         // call of check.
         ASSERT_TRUE(o.window);
         EXPECT_EQ(o.window->width, 1280);
         EXPECT_EQ(o.window->height, 720);
       }},
      {"window_equals", {"--window=16X16384"},
       [](const Options& o) {
         ASSERT_TRUE(o.window);
         EXPECT_EQ(o.window->width, 16);
         EXPECT_EQ(o.window->height, 16384);
       }},
      {"screenshot", {"--screenshot", "shot.png"}, [](const Options& o) { EXPECT_EQ(o.screenshotPath, "shot.png"); }},
      {"audio_out", {"--audio-out", "mix.wav"}, [](const Options& o) { EXPECT_EQ(o.audioOut, "mix.wav"); }},
      {"bench_frames", {"--bench-frames=1"}, [](const Options& o) { EXPECT_EQ(o.benchFrames, 1u); }},
      {"render_scale", {"--render-scale", "0.25"}, [](const Options& o) { EXPECT_EQ(o.renderScale, 0.25); }},
      {"render_scale_full", {"--render-scale=1"}, [](const Options& o) { EXPECT_EQ(o.renderScale, 1.0); }},
      {"autoplay", {"--autoplay"}, [](const Options& o) { EXPECT_TRUE(o.autoplay); }},
      {"missions", {"--missions", "16"}, [](const Options& o) { EXPECT_EQ(o.missions, 16); }},
      {"missions_one", {"--missions=1"}, [](const Options& o) { EXPECT_EQ(o.missions, 1); }},
      {"skill_human", {"--skill", "human"}, [](const Options& o) { EXPECT_EQ(o.skill, runner::BotSkill::Human); }},
      {"skill_strong", {"--skill=strong"}, [](const Options& o) { EXPECT_EQ(o.skill, runner::BotSkill::Strong); }},
      {"screenshot_dir", {"--autoplay", "--screenshot-dir", "shots"},
       [](const Options& o) { EXPECT_EQ(o.screenshotDir, "shots"); }},
      {"last_value_wins", {"--seed", "1", "--seed=2"}, [](const Options& o) { EXPECT_EQ(o.seed, 2u); }},
      {"value_starting_with_dash", {"--script", "-x"}, [](const Options& o) { EXPECT_EQ(o.scriptPath, "-x"); }},
      {"ads_fill", {"--ads-fill", "off"},
       [](const Options& o) { EXPECT_EQ(o.adsCommands, (std::vector<Words>{{"fill", "off"}})); }},
      {"ads_fill_unit", {"--ads-fill-unit=cmdo-inter-1=on"},
       [](const Options& o) { EXPECT_EQ(o.adsCommands, (std::vector<Words>{{"fill", "on", "cmdo-inter-1"}})); }},
      {"ads_latency", {"--ads-latency", "2"},
       [](const Options& o) { EXPECT_EQ(o.adsCommands, (std::vector<Words>{{"latency", "2"}})); }},
      {"ads_latency_zero", {"--ads-latency=0"},
       [](const Options& o) { EXPECT_EQ(o.adsCommands, (std::vector<Words>{{"latency", "0"}})); }},
      {"ads_expire_after", {"--ads-expire-after", "3600"},
       [](const Options& o) { EXPECT_EQ(o.adsCommands, (std::vector<Words>{{"expire-after", "3600"}})); }},
      {"ads_expire_never", {"--ads-expire-after=never"},
       [](const Options& o) { EXPECT_EQ(o.adsCommands, (std::vector<Words>{{"expire-after", "never"}})); }},
      {"ads_video_length", {"--ads-video-length", "30.5"},
       [](const Options& o) { EXPECT_EQ(o.adsCommands, (std::vector<Words>{{"video-length", "30.5"}})); }},
      {"ads_rewarded", {"--ads-rewarded", "not-shown"},
       [](const Options& o) { EXPECT_EQ(o.adsCommands, (std::vector<Words>{{"rewarded", "not-shown"}})); }},
      {"ads_in_order",
       {"--ads-fill=off", "--headless", "--ads-fill-unit", "u1=on", "--ads-rewarded=fail", "--ads-fill", "on"},
       [](const Options& o) {
         // The ads options are collected in a list and do not overwrite each other, so both
         // --ads-fill options stay, in command line order with the other ads options between them.
         // --headless adds no entry. For --ads-fill-unit the words change places: u1=on becomes
         // fill, on, u1, with the unit last.
         EXPECT_EQ(o.adsCommands,
                   (std::vector<Words>{{"fill", "off"}, {"fill", "on", "u1"}, {"rewarded", "fail"}, {"fill", "on"}}));
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(Table, AcceptedOptions, ::testing::ValuesIn(acceptCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct RejectCase {
  const char* name;
  Words args;
  std::string error;
};

class RejectedOptions : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectedOptions, GiveOneLine) {
  const RejectCase& c = GetParam();
  ParseResult r = parseOptions(c.args);
  // Both checks are EXPECT, so a wrong action still shows the message that came with it. The
  // message is compared in full, so new wording or a new limit must be entered in the table too.
  EXPECT_EQ(r.action, Action::Fail);
  EXPECT_EQ(r.error, c.error);
}

// Some cases sit just past a limit that the accept table reaches: 18446744073709551615 is taken as
// a seed there and 18446744073709551616 is refused here. After an option that needs a value,
// --headless counts as the next option and not as the value, while -5 is taken as the value and
// then fails the range. The first equals sign splits option from value, so --ads-fill-unit==off
// leaves =off, which has no unit. Quoted text is cut to 40 characters before the three dots: 40
// sevens for the value, and for the option the two dashes plus 38 letters.
INSTANTIATE_TEST_SUITE_P(
    Table, RejectedOptions,
    ::testing::Values(
        RejectCase{"unknown", {"--x"}, "commando: unknown option '--x' (see commando --help)"},
        RejectCase{"unknown_with_value", {"--x=1"}, "commando: unknown option '--x' (see commando --help)"},
        RejectCase{"unknown_short", {"-q"}, "commando: unknown option '-q' (see commando --help)"},
        RejectCase{"unknown_after_good", {"--headless", "--fps"}, "commando: unknown option '--fps' (see commando --help)"},
        RejectCase{"control_character_shown_safely", {"--a\nb"}, "commando: unknown option '--a?b' (see commando --help)"},
        RejectCase{"positional", {"save.db"}, "commando: unexpected argument 'save.db' (see commando --help)"},
        RejectCase{"missing_value_at_end", {"--seed"}, "commando: option '--seed' needs a value (N)"},
        RejectCase{"missing_value_before_option", {"--script", "--headless"},
                   "commando: option '--script' needs a value (FILE)"},
        RejectCase{"flag_with_value", {"--headless=yes"}, "commando: option '--headless' takes no value"},
        RejectCase{"help_with_value", {"--help=1"}, "commando: option '--help' takes no value"},
        RejectCase{"seed_not_number", {"--seed", "abc"},
                   "commando: invalid value 'abc' for --seed (expected an unsigned 64-bit integer)"},
        RejectCase{"seed_negative", {"--seed=-1"},
                   "commando: invalid value '-1' for --seed (expected an unsigned 64-bit integer)"},
        RejectCase{"seed_too_big", {"--seed=18446744073709551616"},
                   "commando: invalid value '18446744073709551616' for --seed (expected an unsigned 64-bit integer)"},
        RejectCase{"seed_trailing_text", {"--seed", "12x"},
                   "commando: invalid value '12x' for --seed (expected an unsigned 64-bit integer)"},
        RejectCase{"seed_plus", {"--seed", "+5"},
                   "commando: invalid value '+5' for --seed (expected an unsigned 64-bit integer)"},
        RejectCase{"dt_zero", {"--dt", "0"},
                   "commando: invalid value '0' for --dt (expected seconds, from 0.001 to 0.1)"},
        RejectCase{"dt_too_long", {"--dt=0.25"},
                   "commando: invalid value '0.25' for --dt (expected seconds, from 0.001 to 0.1)"},
        RejectCase{"dt_nan", {"--dt=nan"},
                   "commando: invalid value 'nan' for --dt (expected seconds, from 0.001 to 0.1)"},
        RejectCase{"dt_empty", {"--dt="}, "commando: invalid value '' for --dt (expected seconds, from 0.001 to 0.1)"},
        RejectCase{"frames_negative", {"--frames", "-5"},
                   "commando: invalid value '-5' for --frames (expected a whole number from 0 to 86400000)"},
        RejectCase{"frames_beyond_a_day", {"--frames", "86400001"},
                   "commando: invalid value '86400001' for --frames (expected a whole number from 0 to 86400000)"},
        RejectCase{"bench_frames_zero", {"--bench-frames=0"},
                   "commando: invalid value '0' for --bench-frames (expected a whole number from 1 to 86400000)"},
        RejectCase{"render_scale_small", {"--render-scale=0.2"},
                   "commando: invalid value '0.2' for --render-scale (expected a number from 0.25 to 1)"},
        RejectCase{"render_scale_large", {"--render-scale", "1.5"},
                   "commando: invalid value '1.5' for --render-scale (expected a number from 0.25 to 1)"},
        RejectCase{"missions_zero", {"--missions", "0"},
                   "commando: invalid value '0' for --missions (expected a whole number from 1 to 16)"},
        RejectCase{"missions_seventeen", {"--missions=17"},
                   "commando: invalid value '17' for --missions (expected a whole number from 1 to 16)"},
        RejectCase{"skill_unknown", {"--skill", "expert"},
                   "commando: invalid value 'expert' for --skill (expected strong or human)"},
        RejectCase{"window_no_cross", {"--window", "1280"},
                   "commando: invalid value '1280' for --window (expected WIDTHxHEIGHT such as 1280x720, each a whole "
                   "number from 16 to 16384)"},
        RejectCase{"window_too_small", {"--window=8x8"},
                   "commando: invalid value '8x8' for --window (expected WIDTHxHEIGHT such as 1280x720, each a whole "
                   "number from 16 to 16384)"},
        RejectCase{"save_empty", {"--save="}, "commando: invalid value '' for --save (expected a file path or :memory:)"},
        RejectCase{"script_empty", {"--script="}, "commando: invalid value '' for --script (expected a file path or -)"},
        RejectCase{"start_scene_empty", {"--start-scene="},
                   "commando: invalid value '' for --start-scene (expected a scene name)"},
        RejectCase{"ads_fill_bad", {"--ads-fill", "yes"},
                   "commando: invalid value 'yes' for --ads-fill (expected on or off)"},
        RejectCase{"ads_fill_unit_no_state", {"--ads-fill-unit", "u1"},
                   "commando: invalid value 'u1' for --ads-fill-unit (expected UNIT=on or UNIT=off)"},
        RejectCase{"ads_fill_unit_no_unit", {"--ads-fill-unit==off"},
                   "commando: invalid value '=off' for --ads-fill-unit (expected UNIT=on or UNIT=off)"},
        RejectCase{"ads_latency_negative", {"--ads-latency=-1"},
                   "commando: invalid value '-1' for --ads-latency (expected seconds, from 0 to 600)"},
        RejectCase{"ads_latency_huge", {"--ads-latency=1e300"},
                   "commando: invalid value '1e300' for --ads-latency (expected seconds, from 0 to 600)"},
        RejectCase{"a_long_value_is_cut", {"--missions", std::string(100000, '7')},
                   "commando: invalid value '" + std::string(40, '7') + "...' for --missions (expected a whole number "
                   "from 1 to 16)"},
        RejectCase{"a_long_option_is_cut", {"--" + std::string(5000, 'z')},
                   "commando: unknown option '--" + std::string(38, 'z') + "...' (see commando --help)"},
        RejectCase{"ads_expire_zero", {"--ads-expire-after", "0"},
                   "commando: invalid value '0' for --ads-expire-after (expected seconds, above 0 and at most 86400, "
                   "or never)"},
        RejectCase{"ads_video_length_word", {"--ads-video-length", "never"},
                   "commando: invalid value 'never' for --ads-video-length (expected seconds, above 0 and at most "
                   "600)"},
        RejectCase{"ads_rewarded_bad", {"--ads-rewarded=skip"},
                   "commando: invalid value 'skip' for --ads-rewarded (expected normal, not-shown or fail)"},
        RejectCase{"error_before_help", {"--bogus", "--help"},
                   "commando: unknown option '--bogus' (see commando --help)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading goes from left to right and stops at the first of these options. That is why --bogus
// after --help is not reported, while the reject table has --bogus before --help and gets the
// error, and why --version wins over a later --help.
TEST(Options, HelpAndVersionEndTheReading) {
  EXPECT_EQ(parseOptions(Words{"--help"}).action, Action::ShowHelp);
  EXPECT_EQ(parseOptions(Words{"-h"}).action, Action::ShowHelp);
  EXPECT_EQ(parseOptions(Words{"--headless", "--help", "--bogus"}).action, Action::ShowHelp);
  EXPECT_EQ(parseOptions(Words{"--version"}).action, Action::ShowVersion);
  EXPECT_EQ(parseOptions(Words{"--version", "--help"}).action, Action::ShowVersion);
}

TEST(Options, DefaultsWithNoArguments) {
  ScopedEnv env;
  // Fixes the directory the default save path is built from, so the path expected below does not
  // depend on the environment the tests run in.
  env.set("XDG_DATA_HOME", "/xdg/data");
  ParseResult r = parseOptions(Words{});
  ASSERT_EQ(r.action, Action::Run);
  EXPECT_FALSE(r.options.headless);
  EXPECT_DOUBLE_EQ(r.options.dt, 1.0 / 60.0);
  EXPECT_EQ(r.options.savePath, "/xdg/data/commando/save.db");
  EXPECT_FALSE(r.options.seed);
  EXPECT_FALSE(r.options.frames);
  EXPECT_FALSE(r.options.scriptPath);
  EXPECT_TRUE(r.options.adsCommands.empty());
}

// If the program name were read as an argument, commando would be refused as unexpected, the way
// save.db is in the reject table.
TEST(Options, ArgvFormSkipsTheProgramName) {
  // Arrays and not literals, because argv holds pointers to writable characters and a string
  // literal does not convert to char* in C++.
  char program[] = "commando";
  char headless[] = "--headless";
  char frames[] = "--frames=3";
  char* argv[] = {program, headless, frames, nullptr};
  ParseResult r = parseOptions(3, argv);
  ASSERT_EQ(r.action, Action::Run) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 3u);
}

// One environment and the two paths that must come from it. The one xdg value goes into both
// XDG_DATA_HOME and XDG_STATE_HOME, so a single row checks the save path and the log path
// together.
struct PathCase {
  const char* name;
  const char* xdg;   // value of the XDG variable, nullptr for unset
  const char* home;  // value of HOME
  const char* save;  // expected defaultSavePath()
  const char* log;   // expected defaultLogPath()
};

class DefaultPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(DefaultPaths, FollowXdgThenHome) {
  const PathCase& c = GetParam();
  ScopedEnv env;
  env.set("XDG_DATA_HOME", c.xdg).set("XDG_STATE_HOME", c.xdg).set("HOME", c.home);
  EXPECT_EQ(defaultSavePath(), c.save);
  EXPECT_EQ(defaultLogPath(), c.log);
}

// Unset, empty and relative XDG values all lead to the directories below HOME, and there the two
// paths part: .local/share for the save and .local/state for the log. The absolute /x is used as
// it stands.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultPaths,
    ::testing::Values(
        PathCase{"xdg_set", "/x", "/home/u", "/x/commando/save.db", "/x/commando/log.txt"},
        PathCase{"xdg_unset", nullptr, "/home/u", "/home/u/.local/share/commando/save.db",
                 "/home/u/.local/state/commando/log.txt"},
        PathCase{"xdg_empty", "", "/home/u", "/home/u/.local/share/commando/save.db",
                 "/home/u/.local/state/commando/log.txt"},
        PathCase{"xdg_relative_is_ignored", "rel/dir", "/home/u", "/home/u/.local/share/commando/save.db",
                 "/home/u/.local/state/commando/log.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeps the help text and the parser in step. The names come from the accept table, so each option
// tested there must have a help line, and a help line for an option without an accept case fails
// as well.
TEST(Options, HelpHasOneLinePerOption) {
  std::string help = helpText();
  std::vector<std::string> optionLines;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);) {
    // An option line starts with two spaces and two dashes. In a line with --seed and a space
    // after it, that space is at 8, so 8 - 2 = 6 characters from position 2 give --seed. When no
    // space follows, substr stops at the end of the line.
    if (line.starts_with("  --")) optionLines.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  // Every option a test above accepts, plus the two that end the reading.
  std::vector<std::string> expected = {"--help", "--version"};
  for (const AcceptCase& c : acceptCases()) {
    for (const std::string& arg : c.args) {
      // Skips the words that are values, such as Scene-Game or -x. A value in the accept table
      // that is a word of its own must therefore not start with two dashes.
      if (!arg.starts_with("--")) continue;
      std::string name = arg.substr(0, arg.find('='));
      // An option may appear in several cases but must be expected once, or the size check at the
      // end would not add up.
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) expected.push_back(name);
    }
  }
  for (const std::string& name : expected) {
    // Exactly 1 catches an option left out of the help and one listed twice.
    EXPECT_EQ(std::count(optionLines.begin(), optionLines.end(), name), 1) << name << " in\n" << help;
  }
  // With each expected name found once, a larger number of lines means the help lists an option
  // that no accept case covers.
  EXPECT_EQ(optionLines.size(), expected.size()) << help;
}

}  // namespace
}  // namespace runner

namespace {

struct SizeCase {
  std::string text;
  std::optional<runner::WindowSize> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SizeCase. These cases have no names of their own, and the quoted text tells them apart in the
// output.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class WindowSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WindowSizes, OnlyWidthByHeightWithinTheLimits) {
  const std::optional<runner::WindowSize> got = runner::readWindowSize(GetParam().text);
  // Both must have a value or both must lack one. After this line a value in got means that
  // expected has one too, so the dereferences below cannot hit an empty optional.
  ASSERT_EQ(got.has_value(), GetParam().expected.has_value()) << GetParam().text;
  if (got) {
    EXPECT_EQ(got->width, GetParam().expected->width);
    EXPECT_EQ(got->height, GetParam().expected->height);
  }
}

// The good texts include both limits for each side, 16 and 16384. The bad ones go past a limit, as
// 15x720 does by one, or break the form: a missing side, a third number, a space at either end, an
// exponent. 99999999999 does not even fit in a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Texts, WindowSizes,
    ::testing::Values(SizeCase{"1280x720", runner::WindowSize{1280, 720}}, SizeCase{"640X360", runner::WindowSize{640, 360}},
                      SizeCase{"16x16", runner::WindowSize{16, 16}}, SizeCase{"16384x16384", runner::WindowSize{16384, 16384}},
                      SizeCase{"15x720", std::nullopt}, SizeCase{"16385x10", std::nullopt}, SizeCase{"0x720", std::nullopt},
                      SizeCase{"-1x720", std::nullopt}, SizeCase{"1280x", std::nullopt}, SizeCase{"x720", std::nullopt},
                      SizeCase{"1280", std::nullopt}, SizeCase{"12x34x5", std::nullopt}, SizeCase{" 1280x720", std::nullopt},
                      SizeCase{"1280x720 ", std::nullopt}, SizeCase{"", std::nullopt}, SizeCase{"1e3x720", std::nullopt},
                      SizeCase{"99999999999x1", std::nullopt}));

}  // namespace
