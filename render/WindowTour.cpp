#include "render/WindowTour.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "mission/Level.h"
#include "mission/LevelManager.h"
#include "render/WindowGame.h"
#include "runner/Autoplay.h"

namespace render {

namespace {

namespace fs = std::filesystem;

// Sends what is written to two streams.
class TeeBuffer : public std::streambuf {
 public:
  TeeBuffer(std::ostream& a, std::ostream& b) : a_(a), b_(b) {}

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    a_.put(static_cast<char>(c));
    b_.put(static_cast<char>(c));
    return c;
  }
  int sync() override {
    a_.flush();
    b_.flush();
    return 0;
  }

 private:
  std::ostream& a_;
  std::ostream& b_;
};

bool shown(const eng::Engine& engine, const std::string& path) {
  const eng::GameObject* o = engine.findPath(path);
  return o && o->activeInHierarchy();
}

// The screens worth a picture, the one on top first, and how many frames the
// screen must stay up before its picture is taken (the mission in play is
// kept once the fight is under way).
struct Screen {
  const char* name;
  int settleFrames;
  std::function<bool(runner::Game&)> up;
};

std::vector<Screen> screens() {
  auto at = [](std::string path) { return [path](runner::Game& g) { return shown(g.engine(), path); }; };
  return {
      {"advert", 20, [](runner::Game& g) { return g.ads().screen().kind != eng::AdNetwork::Screen::Kind::None; }},
      {"reward", 1, at("MissionCanvas/CompletePanel/Achievements/Reward")},
      {"rating", 20, at("MissionCanvas/RateDialog")},
      {"mission-complete", 30, at("MissionCanvas/CompletePanel")},
      {"mission-failed", 30, at("MissionCanvas/FailedPanel")},
      {"pause", 20, at("MissionCanvas/PausePanel")},
      {"mission-intro", 45,
       [](runner::Game& g) {
         const game::LevelManager* m = g.engine().findObjectOfType<game::LevelManager>(true);
         const eng::GameObject* briefing = m && m->level() ? m->level()->object().find("IntroCanvas/Briefing") : nullptr;
         return briefing && briefing->activeInHierarchy();
       }},
      {"mission-play", 150, at("ControlCanvas")},
      {"loading", 20, at("Canvas/LoadingScreen")},
      {"briefing", 8, at("Canvas/SelectionPannel")},
      {"armory", 8, at("Canvas/WeaponsScreen")},
      {"map", 8, at("Canvas/MissionsScreen")},
      {"first-start", 2, at("Canvas/GdprSettings")},
      {"languages", 2, at("Canvas/Languages")},
      {"menu", 2, at("Canvas/MainScreen")},
  };
}

// Watches the screen after every frame and keeps a picture of each new one.
class Photographer {
 public:
  Photographer(fs::path dir, WindowGame& window) : dir_(std::move(dir)), window_(window), screens_(screens()) {}

  void look(runner::Game& game) {
    const Screen* now = nullptr;
    for (const Screen& s : screens_) {
      if (s.up(game)) {
        now = &s;
        break;
      }
    }
    if (now != current_) {
      current_ = now;
      frames_ = 0;
    }
    if (!now || now == taken_ || ++frames_ < now->settleFrames) return;
    taken_ = now;
    char name[64];
    std::snprintf(name, sizeof name, "%02d-%s.png", static_cast<int>(pictures_.size()) + 1, now->name);
    std::string error;
    if (window_.saveScreenshot((dir_ / name).string(), error)) {
      pictures_.emplace_back(name);
    } else {
      failures_.push_back(std::string(name) + ": " + error);
    }
  }
  const std::vector<std::string>& pictures() const { return pictures_; }
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  fs::path dir_;
  WindowGame& window_;
  std::vector<Screen> screens_;
  const Screen* current_ = nullptr;
  const Screen* taken_ = nullptr;
  int frames_ = 0;
  std::vector<std::string> pictures_;
  std::vector<std::string> failures_;
};

}  // namespace

int runWindowAutoplay(const runner::Options& options, std::ostream& out) {
  const fs::path dir = *options.screenshotDir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::ofstream summary(dir / "summary.txt");
  if (!summary) {
    std::cerr << "commando: cannot write in " << dir.string() << '\n';
    return 1;
  }
  runner::Options o = options;
  o.headless = false;
  if (!o.scriptPath) o.scriptPath = "-";  // the fixed step and no vertical sync, as scripts run
  std::string error;
  std::unique_ptr<WindowGame> window = WindowGame::open(o, error);
  if (!window) {
    std::cerr << "commando: could not open the game window: " << error << '\n';
    return 1;
  }
  // The game's own debug lines go to its log file; the bot's lines here.
  runner::Game game(o, nullptr);
  window->attach(game);
  game.boot();
  TeeBuffer tee(out, summary);
  std::ostream lines(&tee);
  runner::Autoplay::Settings settings;
  settings.missionsToWin = options.missions.value_or(16);
  settings.frameLimit = options.frames;
  Photographer photographer(dir, *window);
  auto frame = [&] {
    window->finishFrame();
    photographer.look(game);
  };
  // The first screen for a moment, before the bot answers it.
  for (int i = 0; i < 30; ++i) {
    game.step();
    frame();
  }
  runner::Autoplay bot(game, lines, settings);
  const int status = bot.run(frame);
  // The result screen a while longer, when the bot stopped on it.
  for (int i = 0; i < 120 && !game.device().quitRequested(); ++i) {
    game.step();
    frame();
  }

  game.flush();
  window->detach();
  lines << "Screens kept in " << dir.string() << ":\n";
  for (const std::string& p : photographer.pictures()) lines << "  " << p << '\n';
  for (const std::string& f : photographer.failures()) lines << "  not kept: " << f << '\n';
  lines.flush();
  return status;
}

}  // namespace render
