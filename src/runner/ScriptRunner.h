// Runs a headless script against the game: one command a line, as a player
// would act and look. Exit status 0 when every line ran, 1 at the first
// failed expectation, 2 on a usage or syntax error (found before anything runs).
#pragma once

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runner/Arguments.h"
#include "runner/Game.h"
#include "runner/Script.h"

namespace runner {

// A failed expectation or command (exit 1).
struct ScriptFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ScriptRunner;
using Words = std::vector<std::string>;

struct ScriptCommand {
  int minArgs;
  int maxArgs;  // -1: any number
  std::function<void(ScriptRunner&, const Words& args)> run;
  // Checks the arguments before the script starts; throws ScriptError.
  std::function<void(const Words& args, int line)> check = {};
};

class ScriptRunner {
 public:
  using GameFactory = std::function<std::unique_ptr<Game>()>;
  ScriptRunner(GameFactory factory, std::ostream& out);
  ~ScriptRunner();

  int run(std::string_view text);

  // For commands.
  Game& game() { return *game_; }
  std::ostream& out() { return out_; }
  void runFrames(std::uint64_t n);
  void restartGame();
  void requestQuit() { quit_ = true; }
  std::vector<std::string>& logSinceMark() { return logLines_; }
  // The object at PATH ("a/b/c" from a scene root, or "label:TEXT").
  eng::GameObject* resolve(std::string_view path, bool forClick = false);
  eng::GameObject& require(std::string_view path, bool forClick = false);

  using CommandTable = std::map<std::string, ScriptCommand, std::less<>>;
  const CommandTable& commands() const { return commands_; }
  // The window adds its own commands (screenshots, pointer events) here
  // before run().
  CommandTable& commands() { return commands_; }
  // Called after each frame a script runs; the window draws and presents
  // the frame there. Unset, frames are only stepped.
  void setAfterFrame(std::function<void(Game&)> afterFrame) { afterFrame_ = std::move(afterFrame); }
  // Called once every line has run (not after a failure or a quit), with
  // the game still up: the window measures its frames from there.
  void setAfterLastLine(std::function<void(Game&)> afterLastLine) { afterLastLine_ = std::move(afterLastLine); }
  // At most this many frames in the whole run (for fuzzing); the commands after the
  // last one still run, on the game as it then stands.
  void setFrameBudget(std::uint64_t frames) { frameBudget_ = frames; }

  // A message line is cut to this length, whatever the words it repeats.
  static constexpr std::size_t kLongestMessage = 400;

 private:
  void attachLog();
  void report(int line, std::string_view message);
  GameFactory factory_;
  std::ostream& out_;
  std::unique_ptr<Game> game_;
  CommandTable commands_;
  std::vector<std::string> logLines_;
  std::function<void(Game&)> afterFrame_;
  std::function<void(Game&)> afterLastLine_;
  std::optional<std::uint64_t> frameBudget_;
  bool quit_ = false;
};

// Checks of a command's words before the script runs; each throws ScriptError naming
// the line, the limits and a cut piece of the bad word.
void needNumber(const std::string& word, const NumberRange& range, int line);
void needChoice(const std::string& word, int line, std::initializer_list<std::string_view> choices);

// Reads a script from a regular file of at most kLongestScript bytes, or from standard
// input for "-"; on failure returns false and says why in `error`.
inline constexpr std::size_t kLongestScript = 16 << 20;
bool readScriptFile(const std::string& path, std::string& text, std::string& error);

// Every command of the script language; each module adds its own in a
// register function of its own, listed in registerAllCommands.
void registerAllCommands(ScriptRunner::CommandTable& table);
void registerCoreCommands(ScriptRunner::CommandTable& table);
void registerFrontCommands(ScriptRunner::CommandTable& table);
void registerAdsCommands(ScriptRunner::CommandTable& table);
void registerMissionCommands(ScriptRunner::CommandTable& table);

}  // namespace runner
