// The mission scene's frame cost, headless: one frame of the busiest mission
// (the most enemies, all of them awake and fighting) against one frame of an
// empty scene on the same engine, and game seconds simulated per real second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "mission/Level.h"
#include "mission/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/ShooterPlayer.h"
#include "runner/Game.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

std::unique_ptr<runner::Game> bootGame() {
  runner::Options o;
  o.headless = true;
  o.savePath = ":memory:";
  auto game = std::make_unique<runner::Game>(o, nullptr);
  game->boot();
  for (int i = 0; i < 3; ++i) game->step();
  return game;
}

int busiestMission(const runner::Game& game) {
  const auto& list = game.content().missions.list;
  auto it = std::max_element(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.enemies < b.enemies; });
  return static_cast<int>(it - list.begin()) + 1;
}

void reportGameTime(benchmark::State& state) {
  state.counters["game_s_per_real_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kStep, benchmark::Counter::kIsRate);
}

// Baseline: the engine's frame with an empty scene loaded.
void BM_EmptySceneFrame(benchmark::State& state) {
  eng::Engine engine;
  engine.registerScene("Empty", [](eng::Engine&, eng::Scene&) {});
  engine.loadSceneNow("Empty");
  for (auto _ : state) engine.step(kStep);
  reportGameTime(state);
}
BENCHMARK(BM_EmptySceneFrame);

// The game host's frame in a menu-less empty scene: what the host adds (audio, adverts).
void BM_GameHostEmptySceneFrame(benchmark::State& state) {
  auto game = bootGame();
  game->engine().registerScene("Empty", [](eng::Engine&, eng::Scene&) {});
  game->engine().loadScene("Empty");
  game->step();
  for (auto _ : state) game->step();
  reportGameTime(state);
}
BENCHMARK(BM_GameHostEmptySceneFrame);

// One frame of the busiest mission, its controls up, the player invulnerable
// in the middle of the arena so that every enemy keeps looking and shooting.
void BM_BusiestMissionFrame(benchmark::State& state) {
  auto game = bootGame();
  const int mission = busiestMission(*game);
  game->store().setInt("LevelNumber", mission);
  game->engine().loadScene("Gameplay");
  for (int i = 0; i < 150; ++i) game->step();
  auto* player = game->engine().findObjectOfType<eng::ShooterPlayer>(true);
  player->invulnerable = true;
  player->transform().setPosition({0, 0, 0});
  for (auto _ : state) game->step();
  state.SetLabel("mission " + std::to_string(mission) + ", " +
                 std::to_string(game->engine().findObjectOfType<game::LevelManager>()->level()->numberOfEnemies) +
                 " enemies, " + std::to_string(eng::PhysicsWorld::of(game->engine()).colliders().size()) +
                 " colliders");
  reportGameTime(state);
}
BENCHMARK(BM_BusiestMissionFrame);

}  // namespace
