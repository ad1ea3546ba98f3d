#include "runner/Game.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>

#include "runner/AdsCommands.h"
#include "runner/Arguments.h"
#include "state/MyCoinManager.h"

#include "platform/audio/Wav.h"

#ifndef COMMANDO_CONTENT_DIR
#define COMMANDO_CONTENT_DIR "content"
#endif
#ifndef COMMANDO_INSTALLED_CONTENT
#define COMMANDO_INSTALLED_CONTENT "../share/commando"
#endif
#ifndef COMMANDO_SPEECH_DIR
#define COMMANDO_SPEECH_DIR "speech"
#endif

namespace runner {

namespace {

// A whole number from a test hook's environment variable, if set.
std::optional<std::uint64_t> testNumber(const char* name) {
  const char* text = std::getenv(name);
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (*end != '\0') return std::nullopt;
  return value;
}

// An installed game keeps its data at the same place relative to its
// executable, wherever the prefix is; a game run from its build folder finds
// none there.
std::optional<std::filesystem::path> installedData() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  std::filesystem::path data = (exe.parent_path() / COMMANDO_INSTALLED_CONTENT).lexically_normal();
  if (!std::filesystem::is_directory(data, ec)) return std::nullopt;
  return data;
}

}  // namespace

std::string contentDirectory(const Options& options) {
  if (options.contentDir) return *options.contentDir;
  if (std::optional<std::filesystem::path> data = installedData()) return data->string();
  return COMMANDO_CONTENT_DIR;
}

std::string speechDirectory() {
  if (std::optional<std::filesystem::path> data = installedData()) return (*data / "speech").string();
  return COMMANDO_SPEECH_DIR;
}

Game::Game(const Options& options, std::ostream* echo)
    : options_(options),
      echo_(echo),
      readableLog_([this](std::string_view line) {
        if (echo_) *echo_ << line << '\n';
        if (logFile_) {
          std::fwrite(line.data(), 1, line.size(), logFile_.get());
          std::fputc('\n', logFile_.get());
        }
      }),
      content_(content::load(contentDirectory(options))),
      clips_(/*withSamples=*/!options.headless || options.audioOut.has_value()) {
  const std::string logPath = defaultLogPath();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(logPath).parent_path(), ec);
  // Close-on-exec ("e"), so that no program the game starts (the browser) inherits it.
  logFile_.reset(std::fopen(logPath.c_str(), "we"));

  // For crash tests: COMMANDO_TEST_CRASH_AT_WRITE=N kills the game with SIGKILL just
  // before its N-th write to the save (opening it included).
  if (const auto n = testNumber("COMMANDO_TEST_CRASH_AT_WRITE")) eng::SaveStore::simulateCrashAtWrite(*n);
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
  engine_->addHook(eng::FrameStep::Input, [this] {
    audio_.advance(engine_->time().unscaledDeltaTime);
    device_.reapLaunchers();
  });
  failWritesForTests();
  for (const auto& words : options_.adsCommands) {
    const auto result = adsCommand(&ads_, words);
    if (!result.ok) writeLog("Advert simulator setting refused: " + result.text);
  }
  fillClipLibrary();
  if (options_.audioOut) recorder_ = std::make_unique<eng::AudioMixer>();
  sceneContext_ = std::make_unique<scenes::SceneContext>(scenes::SceneContext{content_, clips_, speechDirectory()});
  scenes::registerAll(*engine_, *sceneContext_);
}

Game::~Game() {
  finishRecording();
  flush();
  engine_.reset();  // the adapters are only asked while the engine runs
}

// For tests of a failing disk: COMMANDO_TEST_FAIL_WRITES_AFTER_FRAMES=N makes
// every save write fail as a full disk would from frame N + 1 on, and
// COMMANDO_TEST_FAIL_WRITES_FOR_FRAMES=M (optional) lets them work again
// after M failing frames.
void Game::failWritesForTests() {
  const std::optional<std::uint64_t> after = testNumber("COMMANDO_TEST_FAIL_WRITES_AFTER_FRAMES");
  if (!after) return;
  const std::optional<std::uint64_t> lasting = testNumber("COMMANDO_TEST_FAIL_WRITES_FOR_FRAMES");
  const std::uint64_t from = *after + 1;
  engine_->addHook(eng::FrameStep::Input, [this, from, lasting] {
    const std::uint64_t frame = engine_->time().frameCount;
    if (frame == from) store_->simulateWriteFailure(true);
    if (lasting && frame == from + *lasting) store_->simulateWriteFailure(false);
  });
  if (*after == 0) store_->simulateWriteFailure(true);
}

void Game::writeLog(std::string_view line) { readableLog_.write(line); }

void Game::boot() {
  const std::string first = options_.startScene.value_or(scenes::kBootScene);
  if (!engine_->hasScene(first)) throw UsageError("commando: no scene named " + quoteWord(first) + " (see --start-scene)");
  engine_->loadSceneNow(first);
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

void Game::step() { step(options_.dt); }

void Game::step(double dt) {
  engine_->step(dt);
  record(engine_->time().unscaledDeltaTime);
}

void Game::fillClipLibrary() {
  static_assert(content::synth::kSampleRate == eng::kAudioSampleRate, "the synthesiser renders at the clip rate");
  for (const auto& [name, designed] : content_.sounds.effects) {
    const std::uint32_t seed = content::synth::seedOf(name);
    // A copy of its own for the render function (clang 14 cannot capture a structured binding).
    const auto design = designed;
    clips_.addSound(name, content::synth::designSeconds(design), design.variants,
                    [design = design, seed](int take) { return content::synth::render(design, take, seed); });
  }
  for (const content::synth::Song& song : content_.music.songs)
    clips_.addSong(song.name, content::synth::playedSeconds(song), [song] { return content::synth::renderLoop(song); });
  if (!clips_.withSamples()) return;  // nothing is heard: no word about the voices
  // The build writes "made" into the status file when the speech tool was there.
  std::ifstream status(speechDirectory() + "/status");
  std::string word;
  if (!(status >> word) || word != "made")
    writeLog("Briefings play silently: no spoken lines were made when the game was built (espeak-ng missing)");
}

// What the window's sound device would play, mixed into memory frame by frame.
void Game::record(double dt) {
  if (!recorder_) return;
  recorder_->sync(audio_.voices(), dt);
  recordOwed_ += dt * eng::AudioMixer::kSampleRate;
  const auto frames = static_cast<std::size_t>(recordOwed_);
  recordOwed_ -= static_cast<double>(frames);
  const std::size_t at = recorded_.size();
  recorded_.resize(at + frames);
  recorder_->mix(recorded_.data() + at, frames);
}

void Game::finishRecording() {
  if (!recorder_ || !options_.audioOut) return;
  const eng::AudioMixer::Levels& l = recorder_->levels();
  auto db = [](float v) { return v > 0 ? 20.0 * std::log10(v) : -120.0; };
  char line[256];
  std::snprintf(line, sizeof line, "Audio: %.1f s mixed, peak %.1f dBFS before the limiter, %zu samples limited",
                static_cast<double>(recorded_.size()) / eng::AudioMixer::kSampleRate, db(l.peak), l.limited);
  writeLog(line);
  if (!eng::writeWav(*options_.audioOut, recorded_, eng::AudioMixer::kSampleRate))
    writeLog("Audio: could not write " + *options_.audioOut);
  recorder_.reset();
}

void Game::flush() {
  readableLog_.flush();
  if (store_) store_->checkpoint();
  if (logFile_) std::fflush(logFile_.get());
}

}  // namespace runner
