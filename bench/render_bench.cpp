// What drawing costs a frame of the windowed game at 1280x720 on the
// offscreen driver, each against the same scene stepped with drawing off
// (the game's own frame work alone) as the baseline measured in the same run:
//  - the busy "RenderBench" scene (500 boxes, 2000 snow flakes, water, a
//    cable, 50 labelled panels);
//  - the busiest mission (the most enemies), its controls up, the player
//    invulnerable in the middle of the arena so that every enemy keeps
//    looking and shooting, as in mission_bench.
// Software rendering runs on LP_NUM_THREADS threads (2 unless set). Run with
// --benchmark_repetitions=N for medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>

#include "platform/shooter/ShooterPlayer.h"
#include "render/TestScenes.h"
#include "render/WindowGame.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

runner::Options benchOptions() {
  runner::Options options;
  options.savePath = ":memory:";
  options.window = runner::WindowSize{1280, 720};
  options.benchFrames = 1;  // no vertical sync
  return options;
}

// One window for every benchmark of the run.
render::WindowGame& window() {
  static std::unique_ptr<render::WindowGame> w = [] {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    auto opened = render::WindowGame::open(benchOptions(), error);
    if (!opened) {
      std::cerr << "render_bench: " << error << '\n';
      std::exit(1);
    }
    return opened;
  }();
  return *w;
}

// A game shown in the window, stepped a frame at a time; each frame waits
// for the GPU, so its time is its whole cost. Each benchmark makes its own
// (the window takes one game at a time) on the same seed.
struct ShownGame {
  std::unique_ptr<runner::Game> game;
  std::string label;

  explicit ShownGame(runner::Options options) {
    options.seed = 1;
    game = std::make_unique<runner::Game>(options, nullptr);
    window().attach(*game);
    game->boot();
  }
  ~ShownGame() { window().detach(); }
  ShownGame(const ShownGame&) = delete;
  ShownGame& operator=(const ShownGame&) = delete;

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      game->step(kStep);
      window().finishFrame();
      window().waitForGpu();
    }
  }
};

std::unique_ptr<ShownGame> testScene() {
  runner::Options options = benchOptions();
  options.startScene = render::kRenderBenchScene;
  auto s = std::make_unique<ShownGame>(options);
  s->label = "RenderBench scene";
  return s;
}

std::unique_ptr<ShownGame> busiestMission() {
  auto s = std::make_unique<ShownGame>(benchOptions());
  s->frames(3);
  const auto& list = s->game->content().missions.list;
  const auto busiest =
      std::max_element(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.enemies < b.enemies; });
  const int mission = static_cast<int>(busiest - list.begin()) + 1;
  s->game->store().setInt("LevelNumber", mission);
  s->game->engine().loadScene("Gameplay");
  s->frames(150);
  auto* player = s->game->engine().findObjectOfType<eng::ShooterPlayer>(true);
  player->invulnerable = true;
  player->transform().setPosition({0, 0, 0});
  s->label = "mission " + std::to_string(mission) + ", " + std::to_string(busiest->enemies) + " enemies";
  return s;
}

// The scene is set up without drawing; the last 30 frames before measuring
// are drawn (or not) as the measured ones are, so caches are warm.
void run(benchmark::State& state, std::unique_ptr<ShownGame> (*make)(), bool drawing) {
  window().setDrawing(false);
  std::unique_ptr<ShownGame> g = make();
  window().setDrawing(drawing);
  g->frames(30);
  // The renderer's worker threads do most of the drawing: their time counts
  // as well (the process's CPU time over the frames), which a busy machine
  // disturbs less than the wall time.
  timespec start{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
  for (auto _ : state) g->frames(1);
  timespec end{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
  const double cpu = static_cast<double>(end.tv_sec - start.tv_sec) * 1e3 +
                     static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-6;
  state.counters["all_threads_cpu_ms"] = cpu / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.SetLabel(g->label);
  if (drawing) {
    state.counters["shapes"] = window().sceneStats().shapes;
    state.counters["culled"] = window().sceneStats().culled;
  }
}

void BM_FrameNotDrawn(benchmark::State& state) { run(state, testScene, false); }
BENCHMARK(BM_FrameNotDrawn)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FrameDrawn(benchmark::State& state) { run(state, testScene, true); }
BENCHMARK(BM_FrameDrawn)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MissionFrameNotDrawn(benchmark::State& state) { run(state, busiestMission, false); }
BENCHMARK(BM_MissionFrameNotDrawn)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MissionFrameDrawn(benchmark::State& state) { run(state, busiestMission, true); }
BENCHMARK(BM_MissionFrameDrawn)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
