// The game host: one run of the game with its engine, save store, content,
// device services and scenes, advanced frame by frame. The headless runner,
// scripts, the window and tests all drive the game through this.
#pragma once

#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>

#include "content/GameContent.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/services/DesktopSettings.h"
#include "platform/services/Services.h"
#include "platform/store/SaveStore.h"
#include "runner/Options.h"
#include "runner/ServiceAdapters.h"
#include "scenes/Scenes.h"

namespace runner {

class Game {
 public:
  // Loads and checks the content (throws content::Error) and opens the save.
  // `echo` (standard output in the executable) and the log file receive the
  // log with runs of repeated lines folded into a count; the engine's log
  // itself (and so every LogCapture) keeps every line.
  Game(const Options& options, std::ostream* echo);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Loads the first scene: "Boot", or the --start-scene one (throws UsageError when
  // there is no scene of that name).
  void boot();
  void step();
  void step(double dt);
  // Makes the save survive power loss too (pause, focus loss, quit), and
  // writes out the count of a run of repeated log lines.
  void flush();

  eng::Engine& engine() { return *engine_; }
  eng::SaveStore& store() { return *store_; }
  eng::DeviceServices& device() { return device_; }
  // The desktop settings the game reads: its own defaults, unless the window
  // hands it those of the settings file (useSettings).
  eng::DesktopSettings& settings() { return *settings_; }
  void useSettings(eng::DesktopSettings& settings);
  eng::AudioSystem& audio() { return audio_; }
  eng::AdNetwork& ads() { return ads_; }
  eng::ClipLibrary& clips() { return clips_; }
  // With --audio-out: the mix of everything heard so far.
  const eng::AudioMixer* recorder() const { return recorder_.get(); }
  const content::GameContent& content() const { return content_; }
  const Options& options() const { return options_; }
  double dt() const { return options_.dt; }

 private:
  void writeLog(std::string_view line);
  void fillClipLibrary();
  void record(double dt);
  void finishRecording();
  void failWritesForTests();

  Options options_;
  std::ostream* echo_;
  struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, CloseFile> logFile_;
  eng::LineCollapser readableLog_;  // into echo_ and logFile_
  content::GameContent content_;
  eng::ClipLibrary clips_;
  std::unique_ptr<eng::SaveStore> store_;
  eng::AudioSystem audio_;
  eng::DeviceServices device_;
  eng::DesktopSettings ownSettings_;
  eng::DesktopSettings* settings_ = &ownSettings_;
  eng::AdNetwork ads_;
  std::unique_ptr<scenes::SceneContext> sceneContext_;
  std::unique_ptr<eng::Engine> engine_;  // destroyed before the services above
  std::unique_ptr<VirtualInputQuery> inputQuery_;
  std::unique_ptr<PhysicsGroundProbe> groundProbe_;
  std::unique_ptr<eng::AudioMixer> recorder_;
  std::vector<float> recorded_;
  double recordOwed_ = 0.0;  // seconds not yet mixed (less than one sample)
};

// The directory of the content files: --content, else the installed game's
// (beside its executable, as `cmake --install` lays it out), else the source tree's.
std::string contentDirectory(const Options& options);
// The spoken briefings: the installed game's (speech/ in its data), else
// where the build put them.
std::string speechDirectory();

}  // namespace runner
