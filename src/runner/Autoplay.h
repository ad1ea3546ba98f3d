// The campaign bot behind `commando --headless --autoplay`: it plays the
// game from whatever the save holds, as a player would, through the same
// buttons, stick and look input a player has, on the fixed step, until it
// has won the missions it was asked for.
//
// What it prints, one line each and flushed at once (the game's own debug
// lines go to the same stream, so every line of the bot starts "Autoplay"):
//   Autoplay: seed 1, 16 missions to win
//   Autoplay spends 4500 coins, 0 gold and 0 energy on AK Rifle
//   Autoplay mission 3 won: kills 7, head shots 4; paid 390 coins and 5 gold;
//       coins 1230, gold 20, energy 55; 61.23 game seconds, 3674 frames;
//       fired at 41 times, hit 9 times, health lost 52, medkits 1, cover 1
//   Autoplay mission 4 lost: kills 2, head shots 1; paid 0 coins and 0 gold; ...
//   Autoplay summary: won 16 of 16 missions in 17 attempts (1 lost, 0 abandoned); ...
// (a mission line is one line). A spending line comes before the button is
// pressed, so a reader never sees less spent than was; a mission line comes
// after the result screen has paid. The same seed prints the same lines.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runner/Game.h"
#include "runner/Options.h"

namespace runner {

namespace autoplay {
class MenuPlayer;
class Pilot;
}  // namespace autoplay

class Autoplay {
 public:
  struct Settings {
    int missionsToWin = 16;
    // A mission lost this many times in a row ends the run as failed.
    int attemptsPerMission = 15;
    // An attempt still going after this many game seconds is left through the pause panel.
    double attemptSeconds = 900.0;
    // The run stops after this many frames in all (unset: no limit).
    std::optional<std::uint64_t> frameLimit;
    BotSkill skill = BotSkill::Strong;
  };
  enum class Result { Won, Lost, Abandoned };
  struct Attempt {
    int mission = 0;
    Result result = Result::Lost;
    int kills = 0;
    int headShots = 0;
    int paidCoins = 0;
    int paidGold = 0;
    int coins = 0;
    int gold = 0;
    int energy = 0;
    double gameSeconds = 0.0;
    std::uint64_t frames = 0;
    // What the fight did to the player: shots fired at them, hits taken,
    // health lost, medkits used and times the bot took cover.
    int shotsAt = 0;
    int hitsTaken = 0;
    int healthLost = 0;
    int medkits = 0;
    int cover = 0;
  };

  Autoplay(Game& game, std::ostream& out, Settings settings);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // One look at the screen and one decision; call before every frame.
  void beforeFrame();
  bool finished() const { return finished_; }
  // Plays until finished, stepping the game (and calling `afterFrame`
  // after each frame); prints the summary. Exit status 0 when every
  // mission asked for was won, 1 otherwise.
  int run(const std::function<void()>& afterFrame = {});
  void printSummary();

  const std::vector<Attempt>& attempts() const { return attempts_; }
  int missionsWon() const { return wins_; }

 private:
  void enteredScene(const std::string& name);
  void menu();
  void mission();
  void startAttempt();
  void result(bool won);
  void record(Result result);
  void closeAdvert();
  bool dismissDialogs();
  void finish(bool succeeded);
  void say(const std::string& line);

  Game& game_;
  std::ostream& out_;
  Settings settings_;
  std::unique_ptr<autoplay::MenuPlayer> menu_;
  std::unique_ptr<autoplay::Pilot> pilot_;
  std::string scene_;
  eng::Ref<eng::GameObject> sceneRoot_;
  double nextMenuAt_ = 0.0;
  double nextDialogAt_ = 0.0;

  // The attempt in the mission scene.
  int mission_ = 0;
  double attemptStart_ = 0.0;
  std::uint64_t attemptFrame_ = 0;
  std::optional<double> resultShownAt_;  // unscaled seconds
  double resultGameTime_ = 0.0;
  std::uint64_t resultFrame_ = 0;
  bool recorded_ = false;
  bool rated_ = false;
  bool abandoning_ = false;
  bool resultLeft_ = false;
  bool armoryAsked_ = false;
  std::optional<double> introSeenAt_;

  std::vector<Attempt> attempts_;
  int wins_ = 0;
  int lossesInRow_ = 0;
  bool finished_ = false;
  bool succeeded_ = false;
  bool summaryPrinted_ = false;
};

// A line of the bot read back, for whoever follows a run from outside (the
// crash tests). Spending carries what was spent; Mission the attempt, whose
// coins, gold and energy are the balances after it.
struct AutoplayLine {
  enum class Kind { Spending, Mission };
  Kind kind = Kind::Spending;
  int coins = 0;
  int gold = 0;
  int energy = 0;
  std::string what;          // what the spending bought
  Autoplay::Attempt attempt;  // Mission only
};
std::optional<AutoplayLine> readAutoplayLine(const std::string& line);

// The command line's --autoplay: boots the game headless with `options`
// (the game's log also goes to `out`) and plays options.missions missions
// (all 16 when unset). Returns the exit status.
int runAutoplay(const Options& options, std::ostream& out);

}  // namespace runner
