// What the enemies' logic costs a mission frame, headless: the busiest
// mission, and a copy of it in a content folder of its own with 100 enemies
// spread over its arena, each once with its enemies fighting (the player
// invulnerable in the middle of the arena, so that they keep seeing,
// hearing, taking cover, firing and moving: a minute of game from the
// start of the fight) and once with their EnemyAI switched off, as the
// baseline measured in the same run. The difference of
// the two is the enemy logic's share of a frame: its looks and listens,
// cover and path choices, shots (rays through the physics), movement and
// the colliders that follow it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/ShooterPlayer.h"
#include "runner/Game.h"

namespace {

namespace fs = std::filesystem;

constexpr double kStep = 1.0 / 60.0;
constexpr int kCrowd = 100;
constexpr int kFrames = 3600;  // one minute of the fight from its start, each repetition a fresh one

// The mission with the largest enemy total (the last of equals).
int busiestMission(const nlohmann::json& missions) {
  int best = 1;
  int most = 0;
  for (std::size_t i = 0; i < missions["missions"].size(); ++i) {
    const int n = missions["missions"][i]["enemies"].get<int>();
    if (n >= most) {
      most = n;
      best = static_cast<int>(i) + 1;
    }
  }
  return best;
}

nlohmann::json shippedMissions() {
  std::ifstream in(fs::path(COMMANDO_CONTENT_DIR) / "missions.json");
  return nlohmann::json::parse(in);
}

// A copy of the content folder whose busiest mission has `kCrowd` enemies,
// on a grid over its arena that keeps clear of its blocks; removed at exit.
class CrowdedContent {
 public:
  CrowdedContent() {
    dir_ = fs::temp_directory_path() / ("commando-enemy-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    for (const auto& file : fs::directory_iterator(COMMANDO_CONTENT_DIR))
      fs::copy_file(file.path(), dir_ / file.path().filename(), fs::copy_options::overwrite_existing);
    nlohmann::json missions = shippedMissions();
    mission_ = busiestMission(missions);
    nlohmann::json& m = missions["missions"][mission_ - 1];
    const float half = m["arena"]["size"][0].get<float>() * 0.5f - 4.0f;
    auto blocked = [&](float x, float z) {
      for (const auto& b : m["blocks"]) {
        const float bx = b["at"][0], bz = b["at"][2], sx = b["size"][0], sz = b["size"][2];
        const float reach = std::max(sx, sz) * 0.5f + 1.5f;  // whatever its yaw
        if (std::abs(x - bx) < reach && std::abs(z - bz) < reach) return true;
      }
      return false;
    };
    const char* kinds[] = {"rifleman", "rifleman", "heavy", "sniper"};
    nlohmann::json placements = nlohmann::json::array();
    for (int step = 24; static_cast<int>(placements.size()) < kCrowd && step > 2; --step) {
      placements = nlohmann::json::array();
      for (int i = 0; i < step * step && static_cast<int>(placements.size()) < kCrowd; ++i) {
        const float x = -half + 2.0f * half * static_cast<float>(i % step) / static_cast<float>(step - 1);
        const float z = -half + 2.0f * half * static_cast<float>(i / step) / static_cast<float>(step - 1);
        if (blocked(x, z) || std::hypot(x, z) < 12.0f) continue;
        placements.push_back({{"kind", kinds[placements.size() % 4]}, {"at", {x, 0, z}}, {"yaw", 0}});
      }
    }
    // The kill total stays as it was (the briefing speaks of it): only the crowd grows.
    m["enemyPlacements"] = placements;
    std::ofstream(dir_ / "missions.json") << missions.dump(1);
  }
  ~CrowdedContent() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string dir() const { return dir_.string(); }
  int mission() const { return mission_; }

 private:
  fs::path dir_;
  int mission_ = 16;
};

// The mission in play past its intro, the player invulnerable mid-arena.
std::unique_ptr<runner::Game> fight(int mission, const std::string& content, bool enemiesThink) {
  runner::Options o;
  o.headless = true;
  o.savePath = ":memory:";
  o.seed = 5;
  o.contentDir = content;
  auto game = std::make_unique<runner::Game>(o, nullptr);
  game->boot();
  for (int i = 0; i < 3; ++i) game->step();
  game->store().setInt("LevelNumber", mission);
  game->engine().loadScene("Gameplay");
  for (int i = 0; i < 150; ++i) game->step();
  auto* player = game->engine().findObjectOfType<eng::ShooterPlayer>(true);
  player->invulnerable = true;
  player->transform().setPosition({0, 0, 0});
  if (!enemiesThink)
    for (eng::EnemyAI* ai : game->engine().findObjectsOfType<eng::EnemyAI>()) ai->setEnabled(false);
  return game;
}

void run(benchmark::State& state, int mission, const std::string& content, bool enemiesThink) {
  auto game = fight(mission, content, enemiesThink);
  // Also the slowest frame: when many plan a way or choose cover at once.
  double slowest = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    game->step();
    slowest = std::max(slowest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["slowest_frame_us"] = slowest;
  // What the enemies were doing at the end: idle, suspicious, alert, engaging, searching.
  int states[5] = {};
  const std::vector<eng::EnemyAI*> enemies = game->engine().findObjectsOfType<eng::EnemyAI>();
  for (const eng::EnemyAI* ai : enemies)
    if (ai->isActiveAndEnabled()) ++states[static_cast<int>(ai->state())];
  state.SetLabel("mission " + std::to_string(mission) + ", " + std::to_string(enemies.size()) +
                 " enemies; at the end " + std::to_string(states[0]) + " idle, " + std::to_string(states[1]) +
                 " suspicious, " + std::to_string(states[2]) + " alert, " + std::to_string(states[3]) +
                 " engaging, " + std::to_string(states[4]) + " searching");
}

void BM_BusiestMissionEnemiesOff(benchmark::State& state) {
  run(state, busiestMission(shippedMissions()), COMMANDO_CONTENT_DIR, false);
}
BENCHMARK(BM_BusiestMissionEnemiesOff)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void BM_BusiestMissionEnemiesFighting(benchmark::State& state) {
  run(state, busiestMission(shippedMissions()), COMMANDO_CONTENT_DIR, true);
}
BENCHMARK(BM_BusiestMissionEnemiesFighting)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void BM_HundredEnemiesOff(benchmark::State& state) {
  const CrowdedContent content;
  run(state, content.mission(), content.dir(), false);
}
BENCHMARK(BM_HundredEnemiesOff)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void BM_HundredEnemiesFighting(benchmark::State& state) {
  const CrowdedContent content;
  run(state, content.mission(), content.dir(), true);
}
BENCHMARK(BM_HundredEnemiesFighting)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace
