// The campaign bot's run (what it prints is described in Autoplay.h; the
// menu player, the pilot and the walking grid have files of their own).
//
// Index of this file:
//   [SECTION] Paces and places: how long the bot reads and waits, the screens it looks for
//   [SECTION] The run: the frames it plays, the scene it is in, adverts it closes, the menu
//   [SECTION] Missions: starting an attempt, playing it, reading its result
//   [SECTION] Dialogs, the record of each attempt and the summary
//   [SECTION] Reading a line back, and the command line's entry point
#include "runner/Autoplay.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "mission/Level.h"
#include "mission/LevelManager.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/ui/Widgets.h"
#include "runner/AutoplayParts.h"
#include "state/MyCoinManager.h"
#include "state/SaveKeys.h"

namespace runner {

using namespace autoplay;

// [SECTION] Paces and places ----------------------------------------------------------------------

namespace {

constexpr double kMenuPace = 0.25;       // unscaled seconds between two presses in the menu
constexpr double kDialogPace = 0.3;
constexpr double kReadIntro = 1.0;       // watches the intro this long before pressing Skip
constexpr double kReadResult = 1.0;      // the result screen's figures are read after this
constexpr double kResultStay = 4.5;      // and the screen is left after this (the rewards come at 3 s)
constexpr double kAdvertWatch = 1.0;     // a full-screen advert is closed after this

const std::string kComplete = "MissionCanvas/CompletePanel";
const std::string kFailed = "MissionCanvas/FailedPanel";
const std::string kPause = "MissionCanvas/PausePanel";
const std::string kRate = "MissionCanvas/RateDialog";

std::string fixedSeconds(double s) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", s);
  return buffer;
}

const char* resultName(Autoplay::Result r) {
  switch (r) {
    case Autoplay::Result::Won: return "won";
    case Autoplay::Result::Lost: return "lost";
    case Autoplay::Result::Abandoned: return "abandoned";
  }
  return "?";
}

PilotSkill skillOf(BotSkill skill) { return skill == BotSkill::Human ? PilotSkill::human() : PilotSkill::strong(); }

// The Skip button on the intro's canvas of the live level, when a player could press it.
eng::ui::Button* skipButton(eng::Engine& engine) {
  const game::LevelManager* manager = engine.findObjectOfType<game::LevelManager>(true);
  const game::Level* level = manager ? manager->level() : nullptr;
  eng::GameObject* skip = level ? level->object().find("IntroCanvas/Skip") : nullptr;
  eng::ui::Button* b = skip ? skip->get<eng::ui::Button>() : nullptr;
  return b && b->usable() ? b : nullptr;
}

}  // namespace

// [SECTION] The run -------------------------------------------------------------------------------

Autoplay::Autoplay(Game& game, std::ostream& out, Settings settings)
    : game_(game),
      out_(out),
      settings_(settings),
      menu_(std::make_unique<MenuPlayer>(game.engine(), out)),
      pilot_(std::make_unique<Pilot>(game.engine(), skillOf(settings.skill))) {
  std::ostringstream line;
  line << "Autoplay: seed " << game.options().seed.value_or(0) << ", " << settings_.missionsToWin
       << (settings_.missionsToWin == 1 ? " mission" : " missions") << " to win"
       << (settings_.skill == BotSkill::Human ? ", playing like a person" : "");
  say(line.str());
}

Autoplay::~Autoplay() = default;

void Autoplay::say(const std::string& line) { out_ << line << '\n' << std::flush; }

int Autoplay::run(const std::function<void()>& afterFrame) {
  while (!finished_) {
    beforeFrame();
    if (finished_) break;
    game_.step();
    if (afterFrame) afterFrame();
    if (game_.device().quitRequested()) finish(false);
  }
  printSummary();
  return succeeded_ ? 0 : 1;
}

void Autoplay::finish(bool succeeded) {
  if (finished_) return;
  finished_ = true;
  succeeded_ = succeeded;
  if (pilot_) pilot_->releaseAll();
}

void Autoplay::beforeFrame() {
  if (finished_) return;
  eng::Engine& engine = game_.engine();
  if (settings_.frameLimit && engine.time().frameCount >= *settings_.frameLimit) {
    say("Autoplay stops at the frame limit of " + std::to_string(*settings_.frameLimit));
    finish(false);
    return;
  }
  // A scene loaded afresh, also the same one again (a restart): its first root is new.
  const std::string scene = engine.activeSceneName();
  const eng::Scene* active = engine.activeScene();
  eng::GameObject* root = active && !active->roots().empty() ? active->roots().front().get() : nullptr;
  if (scene != scene_ || !sceneRoot_ || sceneRoot_.get() != root) {
    scene_ = scene;
    sceneRoot_ = eng::Ref<eng::GameObject>(root);
    enteredScene(scene);
  }
  closeAdvert();
  if (scene_ == "Main") {
    menu();
  } else if (scene_ == "Gameplay") {
    mission();
  }
}

void Autoplay::enteredScene(const std::string& name) {
  pilot_->releaseAll();
  if (name == "Main") {
    menu_->enterScene();
  } else if (name == "Gameplay") {
    startAttempt();
  }
}

void Autoplay::closeAdvert() {
  eng::AdNetwork& ads = game_.ads();
  const eng::AdNetwork::Screen shown = ads.screen();
  if (shown.kind != eng::AdNetwork::Screen::Kind::None && shown.secondsOnScreen >= kAdvertWatch) ads.close();
}

void Autoplay::menu() {
  const double now = game_.engine().time().unscaledTime;
  if (now < nextMenuAt_) return;
  nextMenuAt_ = now + kMenuPace;
  menu_->act();
}

// [SECTION] Missions ------------------------------------------------------------------------------

void Autoplay::startAttempt() {
  eng::Engine& engine = game_.engine();
  mission_ = game::save::get(game_.store(), game::save::kLevelNumber);
  attemptStart_ = engine.time().time;
  attemptFrame_ = engine.time().frameCount;
  resultShownAt_.reset();
  introSeenAt_.reset();
  recorded_ = rated_ = abandoning_ = resultLeft_ = armoryAsked_ = false;
  // Each attempt's own aim errors and reactions, the same for the same seed.
  const std::uint64_t seed = game_.options().seed.value_or(0) * 1000003u + attempts_.size() + 1;
  pilot_ = std::make_unique<Pilot>(engine, skillOf(settings_.skill), seed);
}

void Autoplay::mission() {
  eng::Engine& engine = game_.engine();
  const double now = engine.time().unscaledTime;
  if (visible(engine, kComplete)) return result(true);
  if (visible(engine, kFailed)) return result(false);

  if (!abandoning_ && engine.time().time - attemptStart_ > settings_.attemptSeconds) {
    abandoning_ = true;
    pilot_->releaseAll();
    record(Result::Abandoned);
  }
  if (visible(engine, kPause)) {
    // Paused: leave for the map when giving up, else play on.
    if (now >= nextMenuAt_) {
      nextMenuAt_ = now + kMenuPace;
      press(engine, kPause + (abandoning_ ? "/HomeButton" : "/ResumeButton"));
    }
    return;
  }
  if (abandoning_ || (engine.time().timeScale <= 0 && visible(engine, "ControlCanvas"))) {
    // Giving up, or the game stands still (a mission clock ran out): the pause
    // button, once the intro is over and it is on screen.
    if (pressable(engine, "FpsCanvas/Pause/PauseButton")) {
      if (now >= nextMenuAt_) {
        nextMenuAt_ = now + kMenuPace;
        press(engine, "FpsCanvas/Pause/PauseButton");
      }
      return;
    }
  }
  if (!abandoning_ && visible(engine, "ControlCanvas")) {
    pilot_->act();
    return;
  }
  pilot_->releaseAll();
  if (eng::ui::Button* skip = skipButton(engine)) {
    if (!introSeenAt_) introSeenAt_ = now;
    if (now - *introSeenAt_ >= kReadIntro) skip->press();
  }
}

void Autoplay::result(bool won) {
  eng::Engine& engine = game_.engine();
  const double now = engine.time().unscaledTime;
  if (!resultShownAt_) {
    resultShownAt_ = now;
    resultGameTime_ = engine.time().time;
    resultFrame_ = engine.time().frameCount;
    pilot_->releaseAll();
  }
  if (now - *resultShownAt_ < kReadResult) return;
  if (!recorded_) {
    if (won) {
      record(Result::Won);
      ++wins_;
      lossesInRow_ = 0;
    } else {
      record(Result::Lost);
      ++lossesInRow_;
    }
  }
  if (resultLeft_) return;
  if (won) {
    if (dismissDialogs() || now - *resultShownAt_ < kResultStay) return;
    if (wins_ >= settings_.missionsToWin) return finish(true);
    resultLeft_ = press(engine, kComplete + "/NextButton");
    return;
  }
  if (lossesInRow_ >= settings_.attemptsPerMission) {
    say("Autoplay gives up on mission " + std::to_string(mission_) + " after " + std::to_string(lossesInRow_) +
        " lost attempts");
    return finish(false);
  }
  // Lost twice in a row: another weapon from the armory, when there is one; else again as it is.
  if (lossesInRow_ % 2 == 0 && !armoryAsked_) {
    armoryAsked_ = true;
    if (menu_->blameEquipped()) {
      resultLeft_ = press(engine, kFailed + "/ArmoryButton");
      return;
    }
  }
  resultLeft_ = press(engine, kFailed + "/RestartButton");
}

// [SECTION] Dialogs, the record of each attempt and the summary -----------------------------------

bool Autoplay::dismissDialogs() {
  eng::Engine& engine = game_.engine();
  const bool rating = visible(engine, kRate) != nullptr;
  const bool reward = visible(engine, kComplete + "/Achievements/Reward") != nullptr;
  if (!rating && !reward) return false;
  const double now = engine.time().unscaledTime;
  if (now < nextDialogAt_) return true;
  nextDialogAt_ = now + kDialogPace;
  if (reward) {
    press(engine, kComplete + "/Achievements/Reward/OK");
    return true;
  }
  // The rating dialog: yes, five stars, rate (once; the dialog then closes by itself).
  if (press(engine, kRate + "/Question/Yes")) return true;
  if (!rated_ && pressable(engine, kRate + "/Stars/Rate")) {
    rated_ = press(engine, kRate + "/Stars/Rate");
    return true;
  }
  if (!rated_) press(engine, kRate + "/Stars/Row/Star5");
  return true;
}

void Autoplay::record(Result r) {
  if (recorded_) return;
  recorded_ = true;
  eng::Engine& engine = game_.engine();
  Attempt a;
  a.mission = mission_;
  a.result = r;
  const bool shown = resultShownAt_.has_value();
  a.gameSeconds = (shown ? resultGameTime_ : engine.time().time) - attemptStart_;
  a.frames = (shown ? resultFrame_ : engine.time().frameCount) - attemptFrame_;
  if (const eng::ShooterPlayer* player = engine.findObjectOfType<eng::ShooterPlayer>(true)) {
    a.headShots = player->headShots();
    a.shotsAt = player->shotsAt();
    a.hitsTaken = player->hitsTaken();
    a.healthLost = static_cast<int>(std::lround(player->damageTaken()));
  }
  a.medkits = pilot_->medkitsUsed();
  a.cover = pilot_->coverTaken();
  if (r == Result::Won) {
    a.kills = numberAt(engine, kComplete + "/TotalKills").value_or(0);
    a.paidCoins = numberAt(engine, kComplete + "/TotalScore").value_or(0);
    a.paidGold = numberAt(engine, kComplete + "/TotalGold").value_or(0);
  } else if (const game::LevelManager* manager = engine.findObjectOfType<game::LevelManager>(true)) {
    std::vector<eng::EnemyHealth*> enemies;
    if (const game::Level* level = manager->level()) level->object().getAllInChildren<eng::EnemyHealth>(enemies, true);
    for (const eng::EnemyHealth* e : enemies) a.kills += e->dead() ? 1 : 0;
  }
  if (const game::MyCoinManager* wallet = game::MyCoinManager::Instance) {
    a.coins = wallet->GetCoins();
    a.gold = wallet->GetGold();
    a.energy = wallet->GetEnergy();
  }
  attempts_.push_back(a);

  std::ostringstream line;
  line << "Autoplay mission " << a.mission << ' ' << resultName(r) << ": kills " << a.kills << ", head shots "
       << a.headShots << "; paid " << a.paidCoins << " coins and " << a.paidGold << " gold; coins " << a.coins
       << ", gold " << a.gold << ", energy " << a.energy << "; " << fixedSeconds(a.gameSeconds) << " game seconds, "
       << a.frames << " frames; fired at " << a.shotsAt << " times, hit " << a.hitsTaken << " times, health lost "
       << a.healthLost << ", medkits " << a.medkits << ", cover " << a.cover;
  say(line.str());
}

void Autoplay::printSummary() {
  if (summaryPrinted_) return;
  summaryPrinted_ = true;
  int lost = 0, abandoned = 0, kills = 0, headShots = 0;
  for (const Attempt& a : attempts_) {
    lost += a.result == Result::Lost;
    abandoned += a.result == Result::Abandoned;
    kills += a.kills;
    headShots += a.headShots;
  }
  eng::Engine& engine = game_.engine();
  const game::MyCoinManager* wallet = game::MyCoinManager::Instance;
  std::ostringstream line;
  line << "Autoplay summary: won " << wins_ << " of " << settings_.missionsToWin << " missions in "
       << attempts_.size() << " attempts (" << lost << " lost, " << abandoned << " abandoned); kills " << kills
       << ", head shots " << headShots << "; coins " << (wallet ? wallet->GetCoins() : 0) << ", gold "
       << (wallet ? wallet->GetGold() : 0) << ", energy " << (wallet ? wallet->GetEnergy() : 0) << "; unlocked "
       << game::save::get(game_.store(), game::save::kUnlockedLevelNumber) << "; " << fixedSeconds(engine.time().time)
       << " game seconds, " << engine.time().frameCount << " frames";
  say(line.str());
}

// [SECTION] Reading a line back, and the command line's entry point -------------------------------

std::optional<AutoplayLine> readAutoplayLine(const std::string& line) {
  AutoplayLine out;
  int used = 0;
  if (std::sscanf(line.c_str(), "Autoplay spends %d coins, %d gold and %d energy on %n", &out.coins, &out.gold,
                  &out.energy, &used) == 3 &&
      used > 0) {
    out.kind = AutoplayLine::Kind::Spending;
    out.what = line.substr(static_cast<std::size_t>(used));
    return out;
  }
  Autoplay::Attempt& a = out.attempt;
  char result[16] = {};
  unsigned long long frames = 0;
  used = 0;
  if (std::sscanf(line.c_str(),
                  "Autoplay mission %d %15[a-z]: kills %d, head shots %d; paid %d coins and %d gold; coins %d, "
                  "gold %d, energy %d; %lf game seconds, %llu frames; fired at %d times, hit %d times, health lost "
                  "%d, medkits %d, cover %d%n",
                  &a.mission, result, &a.kills, &a.headShots, &a.paidCoins, &a.paidGold, &a.coins, &a.gold,
                  &a.energy, &a.gameSeconds, &frames, &a.shotsAt, &a.hitsTaken, &a.healthLost, &a.medkits, &a.cover,
                  &used) != 16 ||
      static_cast<std::size_t>(used) != line.size()) {
    return std::nullopt;
  }
  const std::string r = result;
  if (r == "won") {
    a.result = Autoplay::Result::Won;
  } else if (r == "lost") {
    a.result = Autoplay::Result::Lost;
  } else if (r == "abandoned") {
    a.result = Autoplay::Result::Abandoned;
  } else {
    return std::nullopt;
  }
  a.frames = frames;
  out.kind = AutoplayLine::Kind::Mission;
  out.coins = a.coins;
  out.gold = a.gold;
  out.energy = a.energy;
  return out;
}

int runAutoplay(const Options& options, std::ostream& out) {
  Options o = options;
  o.headless = true;
  Game game(o, &out);
  game.boot();
  Autoplay::Settings settings;
  settings.missionsToWin = options.missions.value_or(16);
  settings.frameLimit = options.frames;
  settings.skill = options.skill;
  Autoplay bot(game, out, settings);
  return bot.run();
}

}  // namespace runner
