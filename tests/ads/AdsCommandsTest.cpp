// The script command "ads": its words go to the advert simulator, its text
// is printed, a refusal fails the script, and what can be checked before the
// run is checked then.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <vector>
#include <ostream>
#include <string>

#include "AdsTestSupport.h"
#include "runner/AdsCommands.h"
#include "runner/ScriptRunner.h"

namespace {

// One script with the exit code and output it must give. In the table below, 0 means the script
// ran through, 1 that a command was refused while running, and 2 that the check before the run
// turned it down.
struct CommandCase {
  const char* name;
  std::string script;
  int exit;
  std::string output;  // expected to appear in the output
};

// GoogleTest finds this by argument type and uses it to print a parameter, so it has to stay in
// the namespace of CommandCase.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class AdsCommand : public ::testing::TestWithParam<CommandCase> {};

// Runs each script in a game of its own, with the state directory moved into a temporary one
// before any game is made. The output need only contain the expected text, so a case can quote
// just the lines it is about.
TEST_P(AdsCommand, ExitAndOutput) {
  const CommandCase& c = GetParam();
  adstest::TempDir dir;
  ::setenv("XDG_STATE_HOME", dir.file("state").c_str(), 1);
  runner::Options options;
  options.headless = true;
  options.savePath = ":memory:";
  std::ostringstream out;
  // The factory refers to `options` and the runner writes to `out`, so both are declared before it
  // and outlive it.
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
                    "script:1: ads latency: expected seconds, from 0 to 600, got 'soon'\n"},
        CommandCase{"seconds_beyond_the_option_limit", "ads latency 1e300\n", 2,
                    "script:1: ads latency: expected seconds, from 0 to 600, got '1e300'\n"},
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
  // Counts how often the runner asks for a game; zero at the end shows that the check came before
  // any game was made.
  int games = 0;
  runner::ScriptRunner scripts(
      [&] {
        ++games;
        return std::make_unique<runner::Game>(options, nullptr);
      },
      out);
  // The first line is valid and only the second is bad, so a runner that checked line by line
  // while running would print a status first.
  EXPECT_EQ(scripts.run("ads status\nads rewarded sometimes\n"), 2);
  EXPECT_EQ(games, 0);
  // The whole output is compared, not a part of it, which also rules out any text from the first
  // line.
  EXPECT_EQ(out.str(), "script:2: ads rewarded: expected normal, not-shown or fail, got 'sometimes'\n");
}

}  // namespace

// --- the words on a simulator of their own ------------------------------------------

namespace {

// A simulator with a banner, two interstitial and two rewarded units, stepped at the
// headless frame rate.
class AdsWords : public ::testing::Test {
 protected:
  // Starts the rewarded service as well, but requests nothing, so no unit holds an advert
  // afterwards.
  void registerUnits() {
    net.registerBannerUnits({"ban-1"});
    net.registerInterstitialUnits({"int-a", "int-b"});
    net.registerRewardedVideoUnits({"rw-a", "rw-b"});
    net.startRewardedVideoService();
  }
  // Only the unit matters to these tests; the other arguments are left empty or zero.
  void requestRewarded(const std::string& unit) { net.requestRewardedVideo(unit, {}, "", 0, 0, ""); }
  // Each step moves the clock first and then delivers the events that have come due, so callbacks
  // have run by the time this returns.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      net.advance(adstest::kDt);
      net.deliverEvents();
    }
  }

  // GoogleTest builds a new fixture for each test, so settings changed in one do not reach the
  // next.
  eng::AdNetwork net;
};


// The words after "ads" and the complete message. It carries no "script:N:" prefix, because these
// commands do not pass through the script runner.
struct BadCommand {
  std::vector<std::string> args;
  std::string message;
};

TEST_F(AdsWords, BadCommandsFailWithAClearMessageAndChangeNothing) {
  registerUnits();
  // The status text stands for the simulator's state: it lists settings, units, banners and
  // screen, so a refused command that changed one of them would show up in it.
  const std::string before = runner::adsStatus(net);
  // The number cases sit at the edges of what is accepted: 601 is just past the latency limit of
  // 600, and 0 is refused for expire-after and video-length though latency allows it. Text after
  // the number, a decimal comma, "nan" and "inf" are refused too. A long word is quoted only up to
  // 40 characters, followed by "...". The commands that act on an advert fail because none was
  // requested.
  const std::vector<BadCommand> cases = {
      {{}, "missing ads command (try 'ads help')"},
      {{"bogus"}, "unknown ads command 'bogus' (try 'ads help')"},
      {{"fill"}, "usage: ads fill on|off [UNIT]"},
      {{"fill", "maybe"}, "ads fill: expected on or off, got 'maybe'"},
      {{"fill", "on", "a", "b"}, "usage: ads fill on|off [UNIT]"},
      {{"latency"}, "usage: ads latency S"},
      {{"latency", "abc"}, "ads latency: expected seconds, from 0 to 600, got 'abc'"},
      {{"latency", "-1"}, "ads latency: expected seconds, from 0 to 600, got '-1'"},
      {{"latency", "1.5s"}, "ads latency: expected seconds, from 0 to 600, got '1.5s'"},
      {{"latency", "nan"}, "ads latency: expected seconds, from 0 to 600, got 'nan'"},
      {{"latency", "inf"}, "ads latency: expected seconds, from 0 to 600, got 'inf'"},
      {{"latency", ""}, "ads latency: expected seconds, from 0 to 600, got ''"},
      {{"latency", "1", "2"}, "usage: ads latency S"},
      {{"latency", "1e300"}, "ads latency: expected seconds, from 0 to 600, got '1e300'"},
      {{"latency", "601"}, "ads latency: expected seconds, from 0 to 600, got '601'"},
      {{"expire-after", "0"}, "ads expire-after: expected seconds, above 0 and at most 86400, got '0'"},
      {{"video-length", "0"}, "ads video-length: expected seconds, above 0 and at most 600, got '0'"},
      {{"fill", std::string(1000, 'x')}, "ads fill: expected on or off, got '" + std::string(40, 'x') + "...'"},
      {{"expire-after", "soon"}, "ads expire-after: expected seconds, above 0 and at most 86400, got 'soon'"},
      {{"expire-after"}, "usage: ads expire-after S|never"},
      {{"video-length", "5,5"}, "ads video-length: expected seconds, above 0 and at most 600, got '5,5'"},
      {{"rewarded"}, "usage: ads rewarded normal|not-shown|fail [once]"},
      {{"rewarded", "sometimes"}, "ads rewarded: expected normal, not-shown or fail, got 'sometimes'"},
      {{"rewarded", "fail", "twice"}, "ads rewarded: expected once, got 'twice'"},
      {{"expire"}, "usage: ads expire UNIT"},
      {{"expire", "int-a"}, "ads expire: unit 'int-a' holds no loaded advert"},
      {{"close"}, "ads close: no advert is on screen"},
      {{"close", "now"}, "ads close takes no more words, got 'now'"},
      {{"click"}, "ads click: no advert is on screen"},
      {{"click-banner", "ban-1"}, "ads click-banner: no visible banner of unit 'ban-1' to act on"},
      {{"expand"}, "usage: ads expand UNIT"},
      {{"collapse", "ban-1"}, "ads collapse: the banner of unit 'ban-1' is not expanded"},
      {{"status", "all"}, "ads status takes no more words, got 'all'"},
  };
  for (const BadCommand& c : cases) {
    const runner::AdsResult result = runner::adsCommand(&net, c.args);
    // The expected message is printed on failure, as it tells which row of the table went wrong.
    EXPECT_FALSE(result.ok) << c.message;
    EXPECT_EQ(result.text, c.message);
  }
  // Compared once after all the cases, so a failure here does not tell which command made the
  // change.
  EXPECT_EQ(runner::adsStatus(net), before);
}

TEST_F(AdsWords, SettingCommandsChangeTheSettings) {
  // 0.25 and 0.5 are exact in binary, which lets the checks below compare with plain equality.
  EXPECT_TRUE(runner::adsCommand(&net, {"latency", "0.25"}).ok);
  EXPECT_TRUE(runner::adsCommand(&net, {"expire-after", "30"}).ok);
  EXPECT_TRUE(runner::adsCommand(&net, {"video-length", "0.5"}).ok);
  EXPECT_TRUE(runner::adsCommand(&net, {"rewarded", "fail", "once"}).ok);
  EXPECT_TRUE(runner::adsCommand(&net, {"fill", "off", "int-a"}).ok);
  // This is a copy, so later commands do not show in it and it has to be fetched again after them.
  eng::AdNetwork::Settings settings = net.settings();
  EXPECT_EQ(settings.latency, 0.25);
  EXPECT_EQ(settings.expireAfter, std::optional<double>(30.0));
  EXPECT_EQ(settings.videoLength, 0.5);
  EXPECT_EQ(settings.rewardedMode, eng::RewardedMode::Fail);
  EXPECT_TRUE(settings.rewardedModeOnce);
  // Comparing the whole map also shows that naming one unit leaves no entry for the others.
  EXPECT_EQ(settings.unitFill, (std::map<std::string, bool>{{"int-a", false}}));

  // The way back: "never" empties the optional, and a mode given without "once" also clears the
  // flag left by the earlier command.
  EXPECT_TRUE(runner::adsCommand(&net, {"expire-after", "never"}).ok);
  EXPECT_TRUE(runner::adsCommand(&net, {"rewarded", "normal"}).ok);
  settings = net.settings();
  EXPECT_EQ(settings.expireAfter, std::nullopt);
  EXPECT_EQ(settings.rewardedMode, eng::RewardedMode::Normal);
  EXPECT_FALSE(settings.rewardedModeOnce);
  EXPECT_TRUE(runner::adsCommand(&net, {"help"}).text.find("expire-after S|never") != std::string::npos);
}

// Builds one state with a unit in each of several conditions, then compares the full text. The
// frames are 1/60 s long, which gives all the times in the expected status.
TEST_F(AdsWords, StatusListsSettingsUnitsBannersAndScreenInAFixedOrder) {
  net.registerBannerUnits({"ban-1"});
  // Registered in reverse, so the listing below, with "a" before "b", shows that units are sorted
  // by name.
  net.registerInterstitialUnits({"int-b", "int-a"});
  net.registerRewardedVideoUnits({"rw-b", "rw-a"});
  net.startRewardedVideoService();
  // Must come before the request for rw-b, which then fails for lack of fill while rw-a loads.
  ASSERT_TRUE(runner::adsCommand(&net, {"fill", "off", "rw-b"}).ok);
  ASSERT_TRUE(runner::adsCommand(&net, {"expire-after", "10"}).ok);
  net.requestInterstitial("int-a", "");
  requestRewarded("rw-b");
  requestRewarded("rw-a");
  net.createBanner("ban-1", eng::BannerPosition::TopCentre);
  // 90 frames are 1.5 s, the default latency, so the pending requests finish right here and int-a
  // starts its 10 s of life.
  frames(90);
  // Showing the video uses up the loaded advert, which is why rw-a is listed as empty while it is
  // on screen.
  net.showRewardedVideo("rw-a");
  // Set after the first loads are done and before int-b is requested, so that only int-b loads
  // with the shorter latency.
  ASSERT_TRUE(runner::adsCommand(&net, {"latency", "0.75"}).ok);
  net.requestInterstitial("int-b", "");
  // 15 frames are 0.25 s: int-a has 10 - 0.25 = 9.75 s left, int-b 0.75 - 0.25 = 0.5 s to load,
  // and the video has played 0.25 s.
  frames(15);
  // Given after the video has started, so no later show uses up the "once" and the status still
  // lists it.
  ASSERT_TRUE(runner::adsCommand(&net, {"rewarded", "not-shown", "once"}).ok);

  const std::string expected =
      "fill: on\n"
      "fill rw-b: off\n"
      "latency: 0.75 s\n"
      "expire-after: 10 s\n"
      "video-length: 5 s\n"
      "rewarded: not-shown once\n"
      "rewarded service: started\n"
      "interstitial int-a: loaded, expires in 9.75 s\n"
      "interstitial int-b: loading, 0.5 s left\n"
      "rewarded rw-a: empty\n"
      "rewarded rw-b: failed: no fill for rewarded unit 'rw-b'\n"
      "banner ban-1: top-centre, shown, loaded\n"
      "screen: rewarded rw-a, 0.25 s of 5 s\n";
  EXPECT_EQ(runner::adsStatus(net), expected);
  // The command must return the same text as the direct call, so the two cannot drift apart.
  const runner::AdsResult result = runner::adsCommand(&net, {"status"});
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.text, expected);
}

// Pins the defaults, among them the 1.5 s latency that the 90 frames of the test above rely on.
// With nothing registered there are no unit or banner lines, but the screen line is still printed.
TEST_F(AdsWords, StatusOfAFreshNetwork) {
  EXPECT_EQ(runner::adsStatus(net),
            "fill: on\n"
            "latency: 1.5 s\n"
            "expire-after: never\n"
            "video-length: 5 s\n"
            "rewarded: normal\n"
            "rewarded service: not started\n"
            "screen: none\n");
}

}  // namespace
