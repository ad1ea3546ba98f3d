// The game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runner/Arguments.h"

namespace runner {

// The fixed step of headless runs when --dt is not given, in seconds (its
// bounds are limits::kStep, whose upper bound the window also applies).
inline constexpr double kDefaultStep = 1.0 / 60.0;

// How well the campaign bot plays (see runner::autoplay::PilotSkill).
enum class BotSkill { Strong, Human };

// Everything one run of the game was asked to do on its command line. Unset
// optionals mean the option was not given; the runner chooses then.
struct Options {
  bool headless = false;
  // The save database; ":memory:" keeps nothing. Filled with
  // defaultSavePath() when --save is not given.
  std::string savePath;
  // Unset: the runner picks a seed (and should log it).
  std::optional<std::uint64_t> seed;
  double dt = kDefaultStep;
  std::optional<std::uint64_t> frames;
  // "-" reads the script from standard input.
  std::optional<std::string> scriptPath;
  // Unset: the content directory the game was built with.
  std::optional<std::string> contentDir;
  bool clearGameData = false;
  bool checkContent = false;
  std::optional<std::string> startScene;
  std::optional<WindowSize> window;
  std::optional<std::string> screenshotPath;
  // Headless: the game's sound mixed into this WAV file (the clips get their samples).
  std::optional<std::string> audioOut;
  std::optional<std::uint64_t> benchFrames;
  // The share of the window's size the 3D view is drawn at
  // (limits::kRenderScale).
  // Unset: the window picks by its renderer.
  std::optional<double> renderScale;
  bool autoplay = false;
  // With autoplay: the bot plays in a window and keeps its screens here.
  std::optional<std::string> screenshotDir;
  std::optional<int> missions;
  BotSkill skill = BotSkill::Strong;
  // The advert simulator settings in command-line order, each as the words
  // that follow "ads" in a script line: {"fill", "off"},
  // {"fill", "off", UNIT}, {"latency", "2"}, {"expire-after", "never"},
  // {"video-length", "30"}, {"rewarded", "not-shown"}.
  std::vector<std::vector<std::string>> adsCommands;
};

// A command line that cannot run, found before anything runs (an unknown start
// scene): the executable prints what() and exits with status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the command line asks for. For Fail, error is one line starting
// "commando: " and the caller prints it to standard error and exits with 2.
struct ParseResult {
  enum class Action { Run, ShowHelp, ShowVersion, Fail };
  Action action = Action::Run;
  Options options;
  std::string error;
};

// argv[0] is the program name and is skipped. Options are read in order, both
// as "--opt value" and "--opt=value"; the first fault, --help or --version
// ends the reading. A repeated option keeps its last value, except the
// advert settings, which all apply in order.
ParseResult parseOptions(int argc, char** argv);
// The same, for the arguments after the program name.
ParseResult parseOptions(const std::vector<std::string>& args);

// Usage, then one line per option.
std::string helpText();

// The platform's (eng::defaultSavePath): on the desktop $XDG_DATA_HOME/commando/save.db,
// else ~/.local/share/commando/save.db.
std::string defaultSavePath();
// $XDG_STATE_HOME/commando/log.txt, else ~/.local/state/commando/log.txt.
std::string defaultLogPath();
// $XDG_CONFIG_HOME/commando/settings.json, else ~/.config/commando/settings.json.
std::string defaultSettingsPath();

}  // namespace runner
