// Runs a headless script against the game: one command a line, as a player
// would act and look. Exit status 0 when every line ran, 1 at the first
// failed expectation, 2 on a usage or syntax error (found before anything runs).
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

 private:
  void attachLog();
  GameFactory factory_;
  std::ostream& out_;
  std::unique_ptr<Game> game_;
  CommandTable commands_;
  std::vector<std::string> logLines_;
  std::function<void(Game&)> afterFrame_;
  std::function<void(Game&)> afterLastLine_;
  bool quit_ = false;
};

// Reads a script from a file, or from standard input for "-"; false when it cannot.
bool readScriptFile(const std::string& path, std::string& text);

// Every command of the script language; each module adds its own in a
// register function of its own, listed in registerAllCommands.
void registerAllCommands(ScriptRunner::CommandTable& table);
void registerCoreCommands(ScriptRunner::CommandTable& table);
void registerFrontCommands(ScriptRunner::CommandTable& table);
void registerAdsCommands(ScriptRunner::CommandTable& table);
void registerMissionCommands(ScriptRunner::CommandTable& table);

}  // namespace runner
