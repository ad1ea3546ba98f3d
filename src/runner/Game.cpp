#include "runner/Game.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "state/MyCoinManager.h"

#ifndef COMMANDO_CONTENT_DIR
#define COMMANDO_CONTENT_DIR "content"
#endif

namespace runner {

std::string contentDirectory(const Options& options) {
  return options.contentDir ? *options.contentDir : std::string(COMMANDO_CONTENT_DIR);
}

Game::Game(const Options& options, std::ostream* echo)
    : options_(options),
      echo_(echo),
      content_(content::load(contentDirectory(options))),
      clips_(/*withSamples=*/!options.headless) {
  const std::string logPath = defaultLogPath();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(logPath).parent_path(), ec);
  logFile_ = std::make_unique<std::ofstream>(logPath, std::ios::trunc);
  if (!*logFile_) logFile_.reset();

  const std::string savePath = options_.savePath.empty() ? defaultSavePath() : options_.savePath;
  store_ = std::make_unique<eng::SaveStore>(savePath, [this](const std::string& line) { writeLog(line); });
  // Without --seed each run plays differently; the seed is logged so that a
  // run can be repeated.
  const bool seeded = options_.seed.has_value();
  if (!seeded) options_.seed = std::random_device{}() ^ (std::uint64_t(std::random_device{}()) << 32);
  engine_ = std::make_unique<eng::Engine>(*options_.seed);
  engine_->log().addSink([this](std::string_view line) { writeLog(line); });
  if (!seeded) writeLog("Random seed: " + std::to_string(*options_.seed));
  engine_->provide(*store_);
  engine_->provide(audio_);
  engine_->provide(device_);
  engine_->provide(*settings_);
  engine_->provide(clips_);
  engine_->provide(ads_);
  engine_->addHook(eng::FrameStep::Adverts, [this] {
    ads_.advance(engine_->time().unscaledDeltaTime);
    ads_.deliverEvents();
  });
  device_.setLog(&engine_->log());
  inputQuery_ = std::make_unique<VirtualInputQuery>(*engine_);
  groundProbe_ = std::make_unique<PhysicsGroundProbe>(*engine_);
  engine_->provide<eng::InputQuery>(*inputQuery_);
  engine_->provide<eng::GroundProbe>(*groundProbe_);
  engine_->addHook(eng::FrameStep::Input, [this] { audio_.advance(engine_->time().unscaledDeltaTime); });
  failWritesForTests();
  for (const auto& words : options_.adsCommands) {
    const auto result = ads_.command(words);
    if (!result.ok) writeLog("Advert simulator setting refused: " + result.text);
  }
  sceneContext_ = std::make_unique<scenes::SceneContext>(scenes::SceneContext{content_, clips_});
  scenes::registerAll(*engine_, *sceneContext_);
}

Game::~Game() {
  flush();
  engine_.reset();  // the adapters are only asked while the engine runs
}

// For tests of a failing disk: COMMANDO_TEST_FAIL_WRITES_AFTER_FRAMES=N makes
// every save write fail as a full disk would from frame N + 1 on, and
// COMMANDO_TEST_FAIL_WRITES_FOR_FRAMES=M (optional) lets them work again
// after M failing frames.
void Game::failWritesForTests() {
  auto frames = [](const char* name) -> std::optional<std::uint64_t> {
    const char* text = std::getenv(name);
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0') return std::nullopt;
    return value;
  };
  const std::optional<std::uint64_t> after = frames("COMMANDO_TEST_FAIL_WRITES_AFTER_FRAMES");
  if (!after) return;
  const std::optional<std::uint64_t> lasting = frames("COMMANDO_TEST_FAIL_WRITES_FOR_FRAMES");
  const std::uint64_t from = *after + 1;
  engine_->addHook(eng::FrameStep::Input, [this, from, lasting] {
    const std::uint64_t frame = engine_->time().frameCount;
    if (frame == from) store_->simulateWriteFailure(true);
    if (lasting && frame == from + *lasting) store_->simulateWriteFailure(false);
  });
  if (*after == 0) store_->simulateWriteFailure(true);
}

void Game::writeLog(std::string_view line) {
  if (echo_) *echo_ << line << '\n';
  if (logFile_) *logFile_ << line << '\n';
}

void Game::boot() {
  engine_->loadSceneNow(options_.startScene.value_or(scenes::kBootScene));
  if (options_.clearGameData) {
    // The wallet erases the store when it first runs; a run that starts
    // elsewhere has no wallet, so the host erases it now.
    if (game::MyCoinManager* wallet = game::MyCoinManager::Instance) {
      wallet->ClearGameData = true;
    } else {
      store_->deleteAll();
    }
  }
}

void Game::useSettings(eng::DesktopSettings& settings) {
  settings_ = &settings;
  engine_->provide(settings);
}

void Game::step() { engine_->step(options_.dt); }

void Game::step(double dt) { engine_->step(dt); }

void Game::flush() {
  if (store_) store_->checkpoint();
  if (logFile_) logFile_->flush();
}

}  // namespace runner
