#include "web/BrowserGame.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <iostream>
#include <memory>

#include "runner/Arguments.h"
#include "runner/Game.h"

namespace web {
namespace {

EM_JS(void, commando_game_shown, (), {
  if (Module.gameShown) Module.gameShown();
});

struct Running {
  std::unique_ptr<runner::Game> game;
  double last = 0;
  bool shown = false;
};

void frame(void* arg) {
  auto& r = *static_cast<Running*>(arg);
  const double now = emscripten_get_now() / 1000.0;
  const double dt = r.last == 0 ? runner::kDefaultStep : std::clamp(now - r.last, 0.0, runner::limits::kStep.max);
  r.last = now;
  r.game->step(dt);
  if (!r.shown) {
    r.shown = true;
    commando_game_shown();
  }
}

}  // namespace

int runBrowserGame(const runner::Options& options) {
  auto* running = new Running();
  running->game = std::make_unique<runner::Game>(options, &std::cout);
  running->game->boot();
  emscripten_set_main_loop_arg(&frame, running, 0, 1);
  return 0;
}

}  // namespace web
