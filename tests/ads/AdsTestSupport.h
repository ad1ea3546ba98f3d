// Two ways to run the advert code in tests: a small engine that holds only
// the save store, the advert simulator and a "Main" scene with the advert
// manager (any unit lists), or the real game booted headless.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/AdsManagerEventListener.h"
#include "content/GameContent.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/store/SaveStore.h"
#include "runner/Game.h"
#include "scenes/Scenes.h"
#include "support/FixedStep.h"
#include "support/TempDir.h"

namespace adstest {

using testsupport::kDt;

using TempDir = testsupport::TempDir;

// The advert manager and its listener in a "Main" scene of a bare engine,
// built by the game's own scene code. Configure `net` and `store`, then boot().
class AdsRig {
 public:
  explicit AdsRig(content::AdUnits units, std::function<void(eng::Engine&)> extra = {})
      : content_{units, {}, {}, {}}, context_{content_, clips_} {
    engine.provide(store);
    engine.provide(net);
    engine.addHook(eng::FrameStep::Adverts, [this] {
      net.advance(engine.time().unscaledDeltaTime);
      net.deliverEvents();
    });
    engine.log().addSink([this](std::string_view line) { log.emplace_back(line); });
    engine.registerScene("Main", [this, extra](eng::Engine& e, eng::Scene&) {
      scenes::addAdvertManager(e, context_);
      if (extra) extra(e);
    });
  }

  // Loads "Main" and runs the first frame, in which the manager starts.
  void boot() {
    engine.loadSceneNow("Main");
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(kDt);
  }
  void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }

  game::AdsManager& manager() const { return *game::AdsManager::Instance; }
  int countLog(const std::string& line) const {
    int n = 0;
    for (const auto& l : log) n += l == line ? 1 : 0;
    return n;
  }
  // The first argument of every call of `operation` the game made, in order.
  std::vector<std::string> callsTo(const std::string& operation) const {
    std::vector<std::string> out;
    for (const auto& c : net.calls())
      if (c.operation == operation) out.push_back(c.args.empty() ? std::string() : c.args.front());
    return out;
  }

  eng::AdNetwork net;
  eng::SaveStore store{":memory:"};
  std::vector<std::string> log;

 private:
  content::GameContent content_;
  eng::ClipLibrary clips_;
  scenes::SceneContext context_;

 public:
  eng::Engine engine;  // last: torn down first, while the services live
};

// The real game, headless, on a save file of its own that outlives restarts.
class RealGame {
 public:
  // `adsCommand`: the words of one advert-simulator setting applied at start-up.
  explicit RealGame(std::vector<std::string> adsCommand = {}) {
    // The game host writes its log file under XDG_STATE_HOME.
    ::setenv("XDG_STATE_HOME", dir_.file("state").c_str(), 1);
    options.headless = true;
    options.savePath = dir_.file("save.db");
    if (!adsCommand.empty()) options.adsCommands.push_back(std::move(adsCommand));
  }
  void open() {
    game = std::make_unique<runner::Game>(options, nullptr);
    // The first-start consent is answered: it holds the menu until it is.
    game->store().setInt("gdpr", 1);
    game->boot();
  }
  void close() { game.reset(); }
  void restart() {
    close();
    open();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game->step();
  }
  void seconds(double s) { frames(static_cast<int>(s / game->dt() + 0.5)); }
  eng::GameObject* find(const std::string& path) const { return game->engine().findPath(path); }
  bool active(const std::string& path) const {
    const eng::GameObject* o = find(path);
    return o && o->activeInHierarchy();
  }

 private:
  TempDir dir_;

 public:
  runner::Options options;
  std::unique_ptr<runner::Game> game;
};

}  // namespace adstest
