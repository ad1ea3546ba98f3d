// The script command "ads": its words go to the advert simulator, its text
// is printed, a refusal fails the script, and what can be checked before the
// run is checked then.
#include <gtest/gtest.h>

#include <sstream>
#include <ostream>
#include <string>

#include "AdsTestSupport.h"
#include "runner/ScriptRunner.h"

namespace {

struct CommandCase {
  const char* name;
  std::string script;
  int exit;
  std::string output;  // expected to appear in the output
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class AdsCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(AdsCommand, ExitAndOutput) {
  const CommandCase& c = GetParam();
  adstest::TempDir dir;
  ::setenv("XDG_STATE_HOME", dir.file("state").c_str(), 1);
  runner::Options options;
  options.headless = true;
  options.savePath = ":memory:";
  std::ostringstream out;
  runner::ScriptRunner scripts([&] { return std::make_unique<runner::Game>(options, nullptr); }, out);
  EXPECT_EQ(scripts.run(c.script), c.exit) << out.str();
  EXPECT_NE(out.str().find(c.output), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    Table, AdsCommand,
    ::testing::Values(
        CommandCase{"status_is_printed", "frames 1\nads status\n", 0, "fill: on\nlatency: 1.5 s\n"},
        CommandCase{"settings_apply", "ads latency 2\nads fill off cmdo-inter-menu-01\nads status\n", 0,
                    "fill cmdo-inter-menu-01: off\nlatency: 2 s\n"},
        CommandCase{"units_show_after_the_manager_starts", "seconds 2\nads status\n", 0,
                    "rewarded cmdo-reward-coins-01: loaded, never expires\n"},
        CommandCase{"help_is_printed", "ads help\n", 0, "close                    close the full-screen"},
        CommandCase{"refused_at_run_time", "frames 1\nads close\n", 1, "script:2: ads close: no advert is on screen\n"},
        CommandCase{"expire_refused_at_run_time", "ads expire cmdo-reward-coins-01\n", 1,
                    "script:1: ads expire: unit 'cmdo-reward-coins-01' holds no loaded advert\n"},
        CommandCase{"unknown_word_before_the_run", "frames 1\nads fly\n", 2,
                    "script:2: unknown ads command 'fly' (try 'ads help')\n"},
        CommandCase{"bad_seconds_before_the_run", "ads latency soon\n", 2,
                    "script:1: ads latency: 'soon' is not a number of seconds (0 or more)\n"},
        CommandCase{"extra_word_before_the_run", "ads close now\n", 2,
                    "script:1: ads close takes no more words, got 'now'\n"},
        CommandCase{"missing_unit_before_the_run", "ads expire\n", 2, "script:1: usage: ads expire UNIT\n"},
        CommandCase{"no_words", "ads\n", 2, "script:1: wrong number of arguments for 'ads'\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A script that fails its check runs nothing at all.
TEST(AdsCommandChecks, ABadLineStopsTheScriptBeforeItRuns) {
  adstest::TempDir dir;
  ::setenv("XDG_STATE_HOME", dir.file("state").c_str(), 1);
  runner::Options options;
  options.headless = true;
  options.savePath = ":memory:";
  std::ostringstream out;
  int games = 0;
  runner::ScriptRunner scripts(
      [&] {
        ++games;
        return std::make_unique<runner::Game>(options, nullptr);
      },
      out);
  EXPECT_EQ(scripts.run("ads status\nads rewarded sometimes\n"), 2);
  EXPECT_EQ(games, 0);
  EXPECT_EQ(out.str(), "script:2: ads rewarded: expected normal, not-shown or fail, got 'sometimes'\n");
}

}  // namespace
