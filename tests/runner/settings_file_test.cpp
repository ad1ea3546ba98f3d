// The desktop settings and their file: today's keys out of the box, a
// missing, broken or partly wrong file (defaults, one log line, nothing the
// player wrote lost), bindings that clash refused with a message, and a
// rewrite killed at any moment leaving a whole file behind.
#include "runner/SettingsFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "runner/SettingsJson.h"
#include "runner/Options.h"

namespace runner {
namespace {

namespace fs = std::filesystem;
using eng::Action;
using eng::DesktopSettings;
using Keys = std::vector<std::string>;

// Gives each test an empty folder of its own and a settings path inside it. The `commando` folder
// in that path is not made here, so a test that saves first also proves that saving makes the
// folder.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("commando-settings-" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left if it died before TearDown.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "commando" / "settings.json").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A stream won't create missing folders, so the parent is made first. The stream is a temporary
  // that closes at the end of its statement, so the text is on file before the test loads it.
  void write(const std::string& text) {
    fs::create_directories(fs::path(path_).parent_path());
    std::ofstream(path_) << text;
  }
  // A missing file reads as an empty string, not as an error.
  std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  std::string path_;
};

TEST(DesktopSettings, OutOfTheBoxTheKeysAreTodaysAndTheMouseLooksRaw) {
  const DesktopSettings s;
  // The order within each list matters, since the vectors are compared element by element: the
  // first key is the one a capture replaces later on.
  const std::vector<std::pair<Action, Keys>> expected = {
      {Action::Forward, {"W", "Up"}},  {Action::Back, {"S", "Down"}},        {Action::Left, {"A", "Left"}},
      {Action::Right, {"D", "Right"}}, {Action::Fire, {"Space", "Mouse Left"}}, {Action::NextWeapon, {"Q"}},
      {Action::Grenade, {"G"}},        {Action::Medkit, {"H"}},              {Action::Crouch, {"C"}},
      {Action::Prone, {"Z"}},          {Action::Boost, {"Left Shift"}},      {Action::Pause, {"Escape"}},
      {Action::FullScreen, {"F11"}},   {Action::Screenshot, {"F12"}},
  };
  for (const auto& [action, keys] : expected) EXPECT_EQ(s.keys(action), keys) << eng::infoOf(action).id;
  EXPECT_EQ(s.actionOf("left shift"), Action::Boost) << "letter case does not matter";
  EXPECT_FALSE(s.smoothMouseLook());
  EXPECT_FALSE(s.invertY());
  EXPECT_EQ(s.musicVolume(), 1.0f);
  EXPECT_EQ(s.frameRateCap(), 0);
}

TEST(DesktopSettings, ValuesStayInRangeAndEveryChangeIsCounted) {
  DesktopSettings s;
  const auto before = s.revision();
  s.setFieldOfView(500.0f);
  EXPECT_EQ(s.fieldOfView(), DesktopSettings::kFieldOfView.max);
  s.setMusicVolume(-1.0f);
  EXPECT_EQ(s.musicVolume(), 0.0f);
  // 70 is not one of the caps and lands on 60; the step after 60 is 90.
  s.setFrameRateCap(70);
  EXPECT_EQ(s.frameRateCap(), 60);
  // Three setters were called and each changed a value, so the count rises by three even though
  // all three values were adjusted on the way in.
  EXPECT_EQ(s.revision(), before + 3);
  s.setMusicVolume(0.0f);
  EXPECT_EQ(s.revision(), before + 3) << "setting the same value is no change";
  s.nextFrameRateCap();
  EXPECT_EQ(s.frameRateCap(), 90);
  s.setFrameRateCap(240);
  s.nextFrameRateCap();
  EXPECT_EQ(s.frameRateCap(), 0) << "after the last cap comes no cap";
}

TEST(DesktopSettings, AKeyOfAnotherActionIsRefusedWithAMessageAndChangesNothing) {
  DesktopSettings s;
  // `bind` returns the refusal, or nothing when the keys were taken. In these tests EXPECT_TRUE on
  // its result therefore means refused and EXPECT_FALSE means bound.
  const auto refused = s.bind(Action::Fire, {"Q"});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->takenBy, Action::NextWeapon);
  EXPECT_EQ(refused->message, "Q is already bound to nextWeapon");
  EXPECT_EQ(s.keys(Action::Fire), (Keys{"Space", "Mouse Left"}));
  EXPECT_TRUE(s.bind(Action::Fire, {"F", "F"})) << "the same key twice";
  EXPECT_TRUE(s.bind(Action::Fire, {"  "})) << "a blank name is no key";
  EXPECT_TRUE(s.bind(Action::Fire, {"A", "B", "C"})) << "at most two keys";
  EXPECT_FALSE(s.bind(Action::Boost, {})) << "an action may be left without a key";
  EXPECT_TRUE(s.keys(Action::Boost).empty());

  // From the controls page: the next key pressed replaces the first one.
  s.captureKeyFor(Action::Grenade);
  // Z belongs to Prone, so the capture is refused and Grenade keeps G. The capture is over all the
  // same; another try needs a new captureKeyFor.
  s.captured("Z");
  ASSERT_TRUE(s.lastRefusal());
  EXPECT_EQ(s.lastRefusal()->takenBy, Action::Prone);
  EXPECT_EQ(s.keys(Action::Grenade), Keys{"G"});
  EXPECT_FALSE(s.capturing());
  s.captureKeyFor(Action::Fire);
  s.captured("F");
  // The refusal left by Z must be gone once a later capture succeeds.
  EXPECT_FALSE(s.lastRefusal());
  EXPECT_EQ(s.keys(Action::Fire), (Keys{"F", "Mouse Left"}));
  s.captureKeyFor(Action::Fire);
  s.captured("Escape");
  EXPECT_EQ(s.keys(Action::Fire), (Keys{"F", "Mouse Left"})) << "Escape leaves the keys as they were";

  // The window knows the keyboard's key names.
  s.keyName = [](std::string_view n) -> std::optional<std::string> {
    // The hook turns a typed name into the window's own spelling, and that spelling is what gets
    // stored: `ctrl` is kept as `Left Ctrl`. An empty result means there is no such key, and the
    // binding is refused.
    if (n == "ctrl") return "Left Ctrl";
    return std::nullopt;
  };
  EXPECT_FALSE(s.bind(Action::Medkit, {"ctrl"}));
  EXPECT_EQ(s.keys(Action::Medkit), Keys{"Left Ctrl"});
  EXPECT_EQ(s.bind(Action::Medkit, {"Banana"})->message, "\"Banana\" is not a key (for medkit)");
}

TEST_F(SettingsFileTest, NoFileMeansTheDefaultsAndOneLineAndWritingMakesTheFolder) {
  DesktopSettings s;
  EXPECT_EQ(loadSettings(path_, s), "Settings: no file at " + path_ + " yet; the defaults are used");
  // Comparing the written texts compares every setting that goes into the file at once.
  EXPECT_EQ(runner::writeSettings(s), runner::writeSettings(DesktopSettings{}));

  s.setMouseSensitivity(0.25f);
  s.setInvertY(true);
  s.setSmoothMouseLook(true);
  s.setFieldOfView(75.0f);
  s.setFullScreen(true);
  s.setVerticalSync(false);
  s.setFrameRateCap(144);
  s.setEffectsVolume(0.5f);
  s.setWindow(DesktopSettings::WindowPlace{1600, 900, 40, -20});
  s.setControlsHintShown(true);
  // C is already Crouch's own key, so asking for it again beside a new one is no clash.
  ASSERT_FALSE(s.bind(Action::Crouch, {"Left Ctrl", "C"}));
  std::string error;
  ASSERT_TRUE(saveSettings(path_, s, error)) << error;
  // The text goes to a `.new` file beside the real one first; after a good save none may be left
  // over.
  EXPECT_FALSE(fs::exists(path_ + ".new"));

  DesktopSettings back;
  EXPECT_EQ(loadSettings(path_, back), "Settings read from " + path_);
  // A setting that writeSettings left out would be missing from both texts and pass unnoticed
  // here, so the keys and the window place are also compared directly below.
  EXPECT_EQ(runner::writeSettings(back), runner::writeSettings(s));
  EXPECT_EQ(back.keys(Action::Crouch), (Keys{"Left Ctrl", "C"}));
  EXPECT_EQ(back.window(), (DesktopSettings::WindowPlace{1600, 900, 40, -20}));
  EXPECT_NE(read(path_).find("\"mouseLook\": \"smoothed\""), std::string::npos) << read(path_);
}

TEST_F(SettingsFileTest, AFileThatIsNotJsonMeansTheDefaultsAndIsKeptBeside) {
  // Three ways to be no settings file: an object cut short, valid JSON that is an array instead of
  // an object, and no text at all.
  for (const std::string text : {"{ \"fieldOfView\": 70, ", "[1, 2]", ""}) {
    write(text);
    DesktopSettings s;
    const std::string line = loadSettings(path_, s);
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
    EXPECT_NE(line.find("is not a settings file"), std::string::npos) << line;
    EXPECT_NE(line.find("the defaults are used and the file is kept as " + path_ + ".broken-1"), std::string::npos)
        << line;
    EXPECT_EQ(runner::writeSettings(s), runner::writeSettings(DesktopSettings{}));
    // The broken file is moved, not copied, so the path is free for the next save.
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(read(path_ + ".broken-1"), text) << "what the player wrote is kept";
    // Clears the way for the next round, which again expects its file to be kept under number 1.
    fs::remove(path_ + ".broken-1");
  }
}

TEST_F(SettingsFileTest, AFolderOrAHugeFileInItsPlaceMeansTheDefaultsAndNothingLost) {
  fs::create_directories(path_);
  DesktopSettings s;
  const std::string folder = loadSettings(path_, s);
  EXPECT_TRUE(folder.starts_with("Settings: " + path_ + " cannot be read (")) << folder;
  EXPECT_TRUE(fs::is_directory(path_)) << "left where it is";
  // The folder has to go before `write` can put a file under the same name. It is empty, so a
  // plain remove is enough.
  fs::remove(path_);

  // Over two million blanks and then an empty object: this would be valid JSON, so it is the size
  // alone that gets it refused.
  write(std::string(2 << 20, ' ') + "{}");
  const std::string huge = loadSettings(path_, s);
  EXPECT_NE(huge.find("the defaults are used and the file is kept as " + path_ + ".broken-1"), std::string::npos)
      << huge;
  EXPECT_EQ(runner::writeSettings(s), runner::writeSettings(DesktopSettings{}));
}

TEST_F(SettingsFileTest, UnknownKeysAndBadValuesLoseOnlyThemselvesInOneLine) {
  write(R"({
  "fieldOfView": 500,
  "musicVolume": 0.4,
  "colourBlind": true,
  "mouseLook": "wobbly",
  "invertY": true,
  "frameRateCap": 75,
  "keys": {"fire": ["F"], "jump": ["J"], "medkit": "H", "crouch": ["Banana"]}
})");
  DesktopSettings s;
  // Every name but Banana passes unchanged, so the crouch binding is the only one turned away for
  // its key name.
  s.keyName = [](std::string_view n) -> std::optional<std::string> {
    if (n == "Banana") return std::nullopt;
    return std::string(n);
  };
  const std::string line = loadSettings(path_, s);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_TRUE(line.starts_with("Settings read from " + path_ + ", with problems: ")) << line;
  // Only the presence of each problem in the single line is checked, not the order they come in.
  for (const char* problem : {"fieldOfView: expected a number from 45 to 90", "\"colourBlind\": unknown setting; ignored",
                              "mouseLook: expected \"raw\" or \"smoothed\"", "frameRateCap: 75 is not one of the caps",
                              "keys.jump: no such action; ignored", "keys.medkit: expected an array",
                              "\"Banana\" is not a key (for crouch)"}) {
    EXPECT_NE(line.find(problem), std::string::npos) << problem << " in " << line;
  }
  // An out-of-range number in the file gives the standard value, whereas setFieldOfView(500)
  // clamps to the maximum.
  EXPECT_EQ(s.fieldOfView(), DesktopSettings::kFieldOfView.standard);
  EXPECT_FLOAT_EQ(s.musicVolume(), 0.4f);
  EXPECT_TRUE(s.invertY());
  EXPECT_FALSE(s.smoothMouseLook());
  EXPECT_EQ(s.keys(Action::Fire), Keys{"F"});
  EXPECT_EQ(s.keys(Action::Medkit), Keys{"H"});
  EXPECT_EQ(s.keys(Action::Crouch), Keys{"C"});
}

TEST_F(SettingsFileTest, ClashingBindingsInTheFileAreRefusedWithAMessage) {
  // Swapping two keys works (the file's bindings come before the defaults);
  // the same key for two actions does not.
  write(R"({"keys": {"fire": ["Q"], "nextWeapon": ["Space"], "grenade": ["Q"]}})");
  DesktopSettings s;
  // Fire takes Q, the default of nextWeapon, and nextWeapon takes Space, a default of fire;
  // neither clashes, because defaults are not yet in the way. Grenade then asks for Q, which fire
  // already has from the same file, and falls back to G.
  const std::string line = loadSettings(path_, s);
  EXPECT_NE(line.find("keys: Q is already bound to fire; refused"), std::string::npos) << line;
  EXPECT_EQ(s.keys(Action::Fire), Keys{"Q"});
  EXPECT_EQ(s.keys(Action::NextWeapon), Keys{"Space"});
  EXPECT_EQ(s.keys(Action::Grenade), Keys{"G"}) << "a refused action keeps its own default";

  // The file gives fire the default key of grenade and says nothing of grenade. The player's
  // choice wins, so grenade ends up with no key instead of sharing G.
  write(R"({"keys": {"fire": ["G"]}})");
  DesktopSettings t;
  const std::string second = loadSettings(path_, t);
  EXPECT_NE(second.find("grenade is left without a key"), std::string::npos) << second;
  // Written so, the action without a key reads back without a word.
  std::string error;
  ASSERT_TRUE(saveSettings(path_, t, error)) << error;
  // The empty list says that grenade has no key on purpose. With no entry at all, the next load
  // would try its default G again and repeat the message.
  EXPECT_NE(read(path_).find("\"grenade\": []"), std::string::npos) << read(path_);
  DesktopSettings back;
  EXPECT_EQ(loadSettings(path_, back), "Settings read from " + path_);
  EXPECT_TRUE(back.keys(Action::Grenade).empty());
}

TEST_F(SettingsFileTest, ARewriteKilledAtAnyMomentLeavesTheOldFileOrTheNewOneWhole) {
  DesktopSettings a;
  a.setFieldOfView(50.0f);
  DesktopSettings b;
  b.setFieldOfView(80.0f);
  ASSERT_FALSE(b.bind(Action::Fire, {"F"}));
  const std::string textA = runner::writeSettings(a);
  const std::string textB = runner::writeSettings(b);
  std::string error;
  ASSERT_TRUE(saveSettings(path_, a, error)) << error;

  // The fixed seed gives the same series of delays in every run; the moment of each kill still
  // depends on the system.
  std::mt19937 random(7);
  int sawA = 0;
  int sawB = 0;
  for (int round = 0; round < 25; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Rewrites the file for ever, each time with the other settings.
      std::string e;
      // Even rounds write b and odd ones a, so the first rewrite already changes the file saved
      // above. The loop has no end: the child leaves it only by being killed, and so never returns
      // into the test or its TearDown.
      for (int n = 0;; ++n) saveSettings(path_, n % 2 ? a : b, e);
    }
    // Waits 200 to 3199 microseconds, so that the kills fall at different points of a rewrite.
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 3000));
    kill(child, SIGKILL);
    int status = 0;
    // Once this returns the child is gone, so nothing can be writing while the file is read below.
    waitpid(child, &status, 0);
    const std::string text = read(path_);
    ASSERT_TRUE(text == textA || text == textB) << "round " << round << ": a broken file:\n" << text;
    (text == textA ? sawA : sawB)++;
    DesktopSettings back;
    EXPECT_EQ(loadSettings(path_, back), "Settings read from " + path_) << "a half-written .new beside does not matter";
  }
  // Timing decides which of the two texts a round finds, so the test asks only for their sum and
  // not for both to turn up.
  EXPECT_GT(sawA + sawB, 0);
}

TEST(SettingsPath, FollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, because setenv may overwrite or move the text that getenv points to.
  const std::string kept = old ? old : "";
  setenv("XDG_CONFIG_HOME", "/tmp/somewhere", 1);
  EXPECT_EQ(defaultSettingsPath(), "/tmp/somewhere/commando/settings.json");
  // A relative path in this variable is not used; the path falls back to .config.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_TRUE(defaultSettingsPath().ends_with("/.config/commando/settings.json"));
  // From here `old` only tells whether the variable was set at all, so that one that was unset is
  // removed again rather than left empty.
  if (old) {
    setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace runner
