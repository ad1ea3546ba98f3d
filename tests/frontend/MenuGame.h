// The real game, headless on an in-memory save, for the menu's tests.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "runner/Game.h"

namespace game::testing {

class MenuGame {
 public:
  explicit MenuGame(double dt = 1.0 / 60.0) {
    runner::Options o;
    o.headless = true;
    o.savePath = ":memory:";
    o.dt = dt;
    o.seed = 1;
    game_ = std::make_unique<runner::Game>(o, nullptr);
  }

  runner::Game& game() { return *game_; }
  eng::Engine& engine() { return game_->engine(); }
  eng::SaveStore& store() { return game_->store(); }

  // Boots into "Main" and runs until its first screens have started.
  void toMain() {
    game_->boot();
    frames(3);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game_->step();
  }
  void seconds(double s) { frames(static_cast<int>(s / game_->dt() + 0.5)); }

  eng::GameObject& at(const std::string& path) {
    eng::GameObject* o = engine().findPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  template <class T>
  T& component(const std::string& path) {
    T* c = at(path).get<T>();
    if (!c) throw std::runtime_error("no such component at " + path);
    return *c;
  }

 private:
  std::unique_ptr<runner::Game> game_;
};

}  // namespace game::testing
