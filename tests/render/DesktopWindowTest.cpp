// The window's desktop conventions: the settings file read when it opens
// and written again when it closes (its size remembered), the player's
// volumes on the mixer and silence while minimised.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "WindowFixture.h"
#include "platform/core/Log.h"

namespace render {
namespace {

// A file that cannot be opened gives an empty string, so the searches in the tests then fail.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DesktopWindow : public testing::WindowFixture {};

TEST_F(DesktopWindow, TheSettingsFileIsReadWhenTheWindowOpensAndItsChangesWritten) {
  prepare();
  std::filesystem::create_directories(settingsFile().parent_path());
  // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
  // before the window opens and reads it.
  std::ofstream(settingsFile()) << R"({"fieldOfView": 70, "musicVolume": 0.5, "keys": {"fire": ["F"]}})";
  open();
  frames(2);
  eng::DesktopSettings& settings = window_->settings();
  EXPECT_EQ(settings.fieldOfView(), 70.0f);
  EXPECT_EQ(settings.keys(eng::Action::Fire), std::vector<std::string>{"F"});
  // Addresses are compared, not values: a copy with equal settings would miss changes made later
  // through the window.
  EXPECT_EQ(&game_->settings(), &settings) << "the game reads the window's settings";
  EXPECT_STREQ(SDL_GetWindowTitle(window_->window().sdlWindow()), "Commando");

  settings.setInvertY(true);
  window_->saveSettings();
  const std::string written = readAll(settingsFile());
  EXPECT_NE(written.find("\"invertY\": true"), std::string::npos) << written;
  // The field of view came from the file and was not touched here, so finding it shows that saving
  // one change keeps the rest.
  EXPECT_NE(written.find("\"fieldOfView\": 70"), std::string::npos) << written;
  // No ".new" file may be left beside the settings once the save is done.
  EXPECT_FALSE(std::filesystem::exists(settingsFile().string() + ".new"));
}

TEST_F(DesktopWindow, AWindowSizedByThePlayerIsRememberedForTheNextStart) {
  open({}, false);
  frames(1);
  SDL_SetWindowSize(window_->window().sdlWindow(), 720, 405);
  // The event is sent by hand and the frames after it let the window take in the new size before
  // it closes.
  windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  frames(2);
  close();
  const std::string written = readAll(settingsFile());
  EXPECT_NE(written.find("\"width\": 720"), std::string::npos) << written;
  EXPECT_NE(written.find("\"height\": 405"), std::string::npos) << written;

  // Only the settings file carries the size over to this second window, as the first one has been
  // closed.
  open({}, false);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_->window().sdlWindow(), &w, &h);
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 405);
}

TEST_F(DesktopWindow, TheVolumesReachTheMixerAndAMinimisedWindowIsSilent) {
  open();
  // The capture has to exist before the window is minimised, or the message looked for below would
  // be missed.
  eng::LogCapture log(game_->engine().log());
  window_->settings().setMusicVolume(0.5f);
  window_->settings().setEffectsVolume(0.25f);
  // A changed volume is looked for on the mixer only after a frame has run.
  frames(1);
  EXPECT_FLOAT_EQ(window_->audio().busGain(eng::AudioBus::Music), 0.5f);
  EXPECT_FLOAT_EQ(window_->audio().busGain(eng::AudioBus::Effects), 0.25f);
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  frames(1);
  EXPECT_EQ(window_->audio().busGain(eng::AudioBus::Music), 0.0f);
  EXPECT_EQ(window_->audio().busGain(eng::AudioBus::Effects), 0.0f);
  EXPECT_TRUE(log.contains("Window minimised: the sound is muted"));
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  frames(1);
  // Nobody sets the volume again: the player's 0.5 has to outlive the silence, so muting must not
  // overwrite the setting.
  EXPECT_FLOAT_EQ(window_->audio().busGain(eng::AudioBus::Music), 0.5f);
}

}  // namespace
}  // namespace render
