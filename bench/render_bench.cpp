// What a frame of the windowed game costs at 1280x720 on the offscreen
// driver, against the renderer's own limit measured in the same run: each
// iteration is one game frame (stepped, drawn, presented, waited for), whose
// time is the benchmark's, followed by one baseline frame (render::FrameBench:
// a clear, a full-screen quad with a trivial shader, presenting). `ratio` is
// the median game frame over the median baseline frame of the repetition.
// Cases:
//  - the main menu as a returning player sees it (the soldier on its stage);
//  - a fight in the busiest mission (the most enemies): the intro skipped,
//    the player invulnerable where the most enemies see him, facing them, so
//    that they turn and fire at him;
//  - the same fight under a full-screen fade held at half strength (the
//    level's own fade overlay);
//  - the same fight in a copy of the content whose busiest mission has 100
//    enemies;
//  - the renderer's busy test scene ("RenderBench": 500 boxes, 2000 snow
//    flakes, water, a cable, 50 labelled panels).
// Software rendering runs on LP_NUM_THREADS threads (2 unless set); the
// render scale is the window's default unless COMMANDO_RENDER_SCALE is set.
// Run with --benchmark_repetitions=N for medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "mission/SmoothMouseLook.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Widgets.h"
#include "render/FrameBench.h"
#include "render/TestScenes.h"
#include "render/WindowGame.h"
#include "runner/Game.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kWarmUpFrames = 60;

runner::Options benchOptions() {
  runner::Options options;
  options.savePath = ":memory:";
  options.window = runner::WindowSize{1280, 720};
  options.benchFrames = 1;  // no vertical sync
  if (const char* scale = std::getenv("COMMANDO_RENDER_SCALE")) options.renderScale = std::atof(scale);
  return options;
}

[[noreturn]] void fail(const std::string& why) {
  std::cerr << "render_bench: " << why << '\n';
  std::exit(1);
}

// One window for every benchmark of the run.
render::WindowGame& window() {
  static std::unique_ptr<render::WindowGame> w = [] {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    auto opened = render::WindowGame::open(benchOptions(), error);
    if (!opened) fail(error);
    return opened;
  }();
  return *w;
}

render::FrameBench& frameBench() {
  static render::FrameBench bench(window().window());
  return bench;
}

// A game shown in the window, stepped a frame at a time. Each benchmark
// makes its own (the window takes one game at a time) on the same seed.
struct ShownGame {
  std::unique_ptr<runner::Game> game;
  std::string label;
  int mission = 0;  // in a mission

  explicit ShownGame(runner::Options options) {
    options.seed = 1;
    game = std::make_unique<runner::Game>(options, nullptr);
    window().attach(*game);
    game->boot();
  }
  ~ShownGame() { window().detach(); }
  ShownGame(const ShownGame&) = delete;
  ShownGame& operator=(const ShownGame&) = delete;

  eng::Engine& engine() { return game->engine(); }

  // One frame, drawn and presented; its time in ms.
  double frame() {
    return frameBench().timeGameFrame([&] {
      game->step(kStep);
      window().finishFrame();
      window().present();
    });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

// --- the cases' set-ups ---------------------------------------------------------------

std::unique_ptr<ShownGame> mainMenu() {
  auto s = std::make_unique<ShownGame>(benchOptions());
  // A returning player: the first start's consent and language panels are done.
  s->game->store().setInt("gdpr", 1);
  s->frames(5);
  const eng::GameObject* player = s->engine().findPath("Canvas/MainScreen/Player");
  if (!player || !player->activeInHierarchy()) fail("the main menu's soldier is not shown");
  s->label = "main menu";
  return s;
}

std::unique_ptr<ShownGame> testScene() {
  runner::Options options = benchOptions();
  options.startScene = render::kRenderBenchScene;
  auto s = std::make_unique<ShownGame>(options);
  s->label = "RenderBench scene";
  return s;
}

int busiestMission(const content::GameContent& content) {
  const auto& list = content.missions.list;
  const auto busiest =
      std::max_element(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.enemies < b.enemies; });
  return static_cast<int>(busiest - list.begin()) + 1;
}

float yawOf(glm::vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }

// How many enemies would see a player standing at `feet`: in their sight
// range and with nothing in between.
int enemiesSeeing(eng::Engine& engine, glm::vec3 feet, glm::vec3* centre) {
  const eng::PhysicsWorld& physics = eng::PhysicsWorld::of(engine);
  int seen = 0;
  glm::vec3 sum(0.0f);
  for (eng::EnemyAI* enemy : engine.findObjectsOfType<eng::EnemyAI>()) {
    const glm::vec3 at = enemy->transform().position();
    const glm::vec3 eye = at + glm::vec3(0.0f, enemy->eyeHeight, 0.0f);
    const glm::vec3 to = feet + glm::vec3(0.0f, 1.6f, 0.0f) - eye;
    const float distance = glm::length(to);
    if (distance > enemy->sightRange * 0.9f || distance < 2.0f) continue;
    eng::RaycastHit hit;
    if (physics.raycast(eng::Ray{eye, to / distance}, hit, distance, enemy->sightBlockers)) continue;
    ++seen;
    sum += at;
  }
  if (centre && seen > 0) *centre = sum / static_cast<float>(seen);
  return seen;
}

// Into the mission's play, its intro skipped as a player would (Skip pressed
// half a second in), then the player put where the most enemies see him,
// turned to face them.
void startFight(ShownGame& s, int mission) {
  eng::Engine& engine = s.engine();
  s.game->store().setInt("LevelNumber", mission);
  engine.loadScene("Gameplay");
  auto controlsUp = [&] {
    const eng::GameObject* controls = engine.findPath("ControlCanvas");
    return controls && controls->activeInHierarchy();
  };
  for (int i = 0; i < 1200 && !controlsUp(); ++i) {
    if (i == 30)
      if (eng::ui::Button* skip = eng::ui::findVisibleButton(engine, "Skip")) skip->press();
    s.frames(1);
  }
  if (!controlsUp()) fail("the mission's controls did not come up");

  const content::Mission& m = s.game->content().missions.list[static_cast<std::size_t>(mission - 1)];
  glm::vec3 best(0.0f);
  glm::vec3 facing(0.0f, 0.0f, 1.0f);
  int most = -1;
  const eng::PhysicsWorld& physics = eng::PhysicsWorld::of(engine);
  for (float x = -m.arenaSize[0] * 0.45f; x <= m.arenaSize[0] * 0.45f; x += 4.0f) {
    for (float z = -m.arenaSize[1] * 0.45f; z <= m.arenaSize[1] * 0.45f; z += 4.0f) {
      const glm::vec3 feet(x, 0.0f, z);
      if (!physics.overlapSphere(feet + glm::vec3(0.0f, 1.0f, 0.0f), 0.8f).empty()) continue;  // in a block
      glm::vec3 centre(0.0f);
      const int seen = enemiesSeeing(engine, feet, &centre);
      if (seen > most) {
        most = seen;
        best = feet;
        facing = centre - feet;
      }
    }
  }
  if (most <= 0) fail("no place in the arena is seen by an enemy");

  auto* player = engine.findObjectOfType<eng::ShooterPlayer>(true);
  player->invulnerable = true;
  player->transform().setPosition(best);
  auto* look = engine.findObjectOfType<game::SmoothMouseLook>(true);
  const float viewYaw = yawOf(look->transform().forward());
  look->rotationX += std::remainder(yawOf(facing) - viewYaw, 360.0f);
  look->rotationY = 0.0f;
}

std::unique_ptr<ShownGame> fightIn(runner::Options options, const std::string& what) {
  auto s = std::make_unique<ShownGame>(std::move(options));
  s->frames(3);
  const int mission = busiestMission(s->game->content());
  startFight(*s, mission);
  s->mission = mission;
  s->label = "mission " + std::to_string(mission) + ", " +
             std::to_string(s->game->content().missions.list[static_cast<std::size_t>(mission - 1)].enemies) +
             " enemies" + what;
  return s;
}

std::unique_ptr<ShownGame> fight() { return fightIn(benchOptions(), ""); }

std::unique_ptr<ShownGame> fadedFight() {
  auto s = fightIn(benchOptions(), ", under a half fade");
  eng::GameObject* fade = s->engine().findPath("Level_" + std::to_string(s->mission) + "/IntroCanvas/FadeIn");
  if (!fade) fail("the level has no fade overlay");
  // The overlay alone on its canvas, held at half strength: its own fading
  // is switched off.
  eng::GameObject* canvas = fade->parent();
  for (const auto& child : canvas->children()) child->setActive(child.get() == fade);
  canvas->setActive(true);
  for (const auto& c : fade->components()) {
    if (!dynamic_cast<eng::ui::Graphic*>(c.get()) && !dynamic_cast<eng::ui::UiRect*>(c.get())) c->setEnabled(false);
  }
  fade->get<eng::ui::Image>()->color.a = 0.5f;
  return s;
}

// A copy of the content whose busiest mission has 100 enemies: its own
// placements repeated over a grid in the arena, off its blocks, and a
// briefing that names no figures.
std::string hundredEnemyContent() {
  namespace fs = std::filesystem;
  static const std::string dir = [] {
    const fs::path from = runner::contentDirectory(runner::Options{});
    const fs::path to = fs::temp_directory_path() / ("commando-bench-content-" + std::to_string(getpid()));
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
    nlohmann::json doc;
    std::ifstream(to / "missions.json") >> doc;
    auto& missions = doc["missions"];
    auto busiest = std::max_element(missions.begin(), missions.end(),
                                    [](const auto& a, const auto& b) { return a["enemies"] < b["enemies"]; });
    auto& m = *busiest;
    const nlohmann::json kinds = m["enemyPlacements"];
    auto inBlock = [&](float x, float z) {
      for (const auto& b : m["blocks"]) {
        const float bx = b["at"][0], bz = b["at"][2], sx = b["size"][0], sz = b["size"][2];
        if (std::abs(x - bx) < sx * 0.5f + 1.5f && std::abs(z - bz) < sz * 0.5f + 1.5f) return true;
      }
      return false;
    };
    nlohmann::json placements = nlohmann::json::array();
    const float w = m["arena"]["size"][0], d = m["arena"]["size"][1];
    for (float z = d * 0.4f; z > -d * 0.4f && placements.size() < 100; z -= 6.0f) {
      for (float x = -w * 0.4f; x < w * 0.4f && placements.size() < 100; x += 6.0f) {
        if (inBlock(x, z)) continue;
        nlohmann::json p = kinds[placements.size() % kinds.size()];
        p.erase("patrol");
        p["at"] = {x, 0, z};
        placements.push_back(p);
      }
    }
    if (placements.size() < 100) fail("no room for 100 enemies in the busiest mission");
    m["enemyPlacements"] = placements;
    m["enemies"] = 100;
    std::ofstream(to / "missions.json") << doc.dump(2);
    // Its briefing's figures would no longer agree with it: a line without any.
    const int number = static_cast<int>(busiest - missions.begin()) + 1;
    nlohmann::json briefings;
    std::ifstream(to / "briefings.json") >> briefings;
    for (auto& b : briefings["missions"]) {
      if (b["mission"] != number) continue;
      b["lines"] = {"Guards everywhere. Clear the bridge."};
      for (auto& [language, lines] : b["translations"].items()) lines = b["lines"];
    }
    std::ofstream(to / "briefings.json") << briefings.dump(2);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(dir, ec);
    });
    return to.string();
  }();
  return dir;
}

std::unique_ptr<ShownGame> hundredEnemies() {
  runner::Options options = benchOptions();
  options.contentDir = hundredEnemyContent();
  return fightIn(options, " (content copy)");
}

// --- the measurement ---------------------------------------------------------------------

// The case is set up with drawing, then warmed up; each iteration is a game
// frame, then a baseline frame.
void run(benchmark::State& state, std::unique_ptr<ShownGame> (*make)()) {
  window().setDrawing(true);
  std::unique_ptr<ShownGame> g = make();
  g->frames(kWarmUpFrames);
  frameBench().clear();
  int shotsBefore = 0;
  for (eng::EnemyAI* e : g->engine().findObjectsOfType<eng::EnemyAI>()) shotsBefore += e->shotsFired();
  for (auto _ : state) {
    state.SetIterationTime(g->frame() / 1000.0);
    frameBench().timeBaselineFrame();
  }
  const render::FrameBench::Summary summary = frameBench().summary();
  state.counters["ratio"] = summary.ratio;
  state.counters["cpu_ratio"] = summary.cpuRatio;
  state.counters["baseline_ms"] = summary.baselineMedian;
  state.counters["shapes"] = window().sceneStats().shapes;
  state.counters["model_tris"] = window().sceneStats().triangles;
  int seeing = 0;
  int shots = -shotsBefore;
  for (eng::EnemyAI* e : g->engine().findObjectsOfType<eng::EnemyAI>()) {
    seeing += e->seesTarget() ? 1 : 0;
    shots += e->shotsFired();
  }
  if (seeing > 0 || shots > 0) {
    state.counters["enemies_seeing"] = seeing;
    state.counters["shots"] = shots;
  }
  state.SetLabel(g->label);
}

void BM_MainMenu(benchmark::State& state) { run(state, mainMenu); }
BENCHMARK(BM_MainMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Fight(benchmark::State& state) { run(state, fight); }
BENCHMARK(BM_Fight)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FadeFrame(benchmark::State& state) { run(state, fadedFight); }
BENCHMARK(BM_FadeFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HundredEnemies(benchmark::State& state) { run(state, hundredEnemies); }
BENCHMARK(BM_HundredEnemies)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TestScene(benchmark::State& state) { run(state, testScene); }
BENCHMARK(BM_TestScene)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
