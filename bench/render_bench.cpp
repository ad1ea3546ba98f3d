// What drawing costs a frame of the windowed game: the busy "RenderBench"
// scene (500 boxes, 2000 snow flakes, water, a cable, 50 labelled panels) at
// 1280x720 on the offscreen driver, stepped with drawing on and, as the
// baseline measured in the same run, with drawing off (the game's own frame
// work alone). Software rendering runs on LP_NUM_THREADS threads (2 unless
// set). Run with --benchmark_repetitions=N for medians.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "render/TestScenes.h"
#include "render/WindowGame.h"

namespace {

// One window and one game for every benchmark of the run.
struct BenchGame {
  std::unique_ptr<render::WindowGame> window;
  std::unique_ptr<runner::Game> game;

  BenchGame() {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    runner::Options options;
    options.savePath = ":memory:";
    options.window = runner::WindowSize{1280, 720};
    options.startScene = render::kRenderBenchScene;
    options.benchFrames = 1;  // no vertical sync
    std::string error;
    window = render::WindowGame::open(options, error);
    if (!window) {
      std::cerr << "render_bench: " << error << '\n';
      std::exit(1);
    }
    game = std::make_unique<runner::Game>(options, nullptr);
    window->attach(*game);
    game->boot();
    for (int i = 0; i < 30; ++i) frame();
  }
  void frame() {
    game->step(1.0 / 60.0);
    window->finishFrame();
    window->waitForGpu();
  }
  static BenchGame& get() {
    static BenchGame instance;
    return instance;
  }
};

void BM_FrameNotDrawn(benchmark::State& state) {
  BenchGame& b = BenchGame::get();
  b.window->setDrawing(false);
  for (auto _ : state) b.frame();
}
BENCHMARK(BM_FrameNotDrawn)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FrameDrawn(benchmark::State& state) {
  BenchGame& b = BenchGame::get();
  b.window->setDrawing(true);
  for (auto _ : state) b.frame();
  state.counters["shapes"] = b.window->sceneStats().shapes;
  state.counters["culled"] = b.window->sceneStats().culled;
}
BENCHMARK(BM_FrameDrawn)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
