// Every screen of the game in a headless run, in one language: the menu's
// screens and dialogs (each settings page, the controls page waiting for a
// key and refusing one), every mission's intro with each briefing line
// typed out in full and its play with the on-screen controls, the mission's
// result, pause and settings screens with the reward and rating dialogs,
// the single-scene mission and the menu parts. Screens are opened as their
// buttons would open them, straight through the objects; each one is handed
// to the visitor with a name for messages.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "frontend/DesktopOptions.h"
#include "mission/Level.h"
#include "mission/LevelManager.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Widgets.h"
#include "runner/Game.h"
#include "state/SaveKeys.h"

namespace render::testing {

using ScreenVisitor = std::function<void(const std::string& screen, runner::Game& game)>;

class ScreenTour {
 public:
  ScreenTour(std::string language, ScreenVisitor visit) : language_(std::move(language)), visit_(std::move(visit)) {
    dir_ = std::filesystem::temp_directory_path() / ("commando-tour-" + language_ + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  }
  ~ScreenTour() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Every screen: the menu's, each mission's, the mission's others (over
  // mission 2, whose result offers the rating), and the other scenes'.
  void everything() {
    menu();
    for (int level = 0; level <= 16; ++level) mission(level);
    missionScreens(2);
    otherScenes();
  }

  void menu() {
    start("Main");
    visit("first start: consent over the language panel");
    hide("Canvas/GdprSettings");
    visit("language panel");
    hide("Canvas/Languages");
    visit("main menu");
    settingsPages("Canvas/SettingsScreen", "menu settings");
    show("Canvas/ProfilePanel");
    visit("profile");
    hide("Canvas/ProfilePanel");
    hide("Canvas/MainScreen");
    show("Canvas/MissionsScreen");
    visit("mission map");
    show("Canvas/SelectionPannel");
    visit("briefing");
    show("Canvas/SelectionPannel/EnergyLoss");
    visit("briefing: energy notice");
    hide("Canvas/SelectionPannel");
    hide("Canvas/MissionsScreen");
    show("Canvas/WeaponsScreen");
    show("WeaponStage");
    frames(10);
    visit("armory");
    show("Canvas/WeaponsScreen/BuyWithGoldDlg");
    visit("armory: gold dialog");
    hide("Canvas/WeaponsScreen");
    show("Canvas/CoinsScreen/RewardedNotAvailable");
    visit("no video notice");
    hide("Canvas/CoinsScreen/RewardedNotAvailable");
    show("Canvas/MainScreen");
    ASSERT_TRUE(game_->engine().findPath("Canvas/MainScreen/LuckyWheel")->get<eng::ui::Button>()->press());
    frames(2);
    visit("lottery wheel");
    eachShown("Canvas/MainScreen/Lottery/", {"EnergyPopUp", "CashPopUp", "GoldPopUp", "MedipackPopUp", "GrenadesPopUp"},
              "lottery prize ");
    show("Canvas/LoadingScreen");
    visit("loading screen");
  }

  // Mission `level` (0 to 16): its intro, each briefing line typed in full,
  // and its play once Skip was pressed.
  void mission(int level) {
    start("Main");
    game_->store().setInt("LevelNumber", level);
    game_->engine().loadScene("Gameplay");
    frames(90);
    const std::string name = "mission " + std::to_string(level);
    game::Level* live = liveLevel();
    ASSERT_NE(live, nullptr) << name;
    if (eng::GameObject* briefing = live->object().find("IntroCanvas/Briefing")) {
      const content::Briefing* b = game_->content().briefings.mission(level);
      ASSERT_NE(b, nullptr);
      briefing->setActive(true);
      eng::ui::Text* text = briefing->find("Text")->get<eng::ui::Text>();
      int n = 0;
      for (const std::string& line : b->linesIn(language_)) {
        text->text = line + " _";  // as the typewriter shows it at the end
        visit(name + " intro, briefing line " + std::to_string(++n));
      }
      if (eng::GameObject* skip = live->object().find("IntroCanvas/Skip")) {
        skip->get<eng::ui::Button>()->press();
      }
    }
    frames(150);
    visit(name + " in play");
  }

  // The mission's other screens, over mission `level` in play.
  void missionScreens(int level) {
    mission(level);
    show("MissionCanvas/CompletePanel");
    frames(1);
    visit("mission complete");
    show("MissionCanvas/CompletePanel/Achievements/Reward");
    eachShown("MissionCanvas/CompletePanel/Achievements/Reward/", {"Badge0", "Badge1", "Badge2", "Badge3"},
              "mission complete: reward ");
    hide("MissionCanvas/CompletePanel/Achievements/Reward");
    show("MissionCanvas/RateDialog");
    for (const char* page : {"Question", "Stars", "Feedback"}) {
      for (const char* other : {"Question", "Stars", "Feedback"})
        game_->engine().findPath(std::string("MissionCanvas/RateDialog/") + other)->setActive(other == page);
      visit(std::string("mission complete: rating ") + page);
    }
    hide("MissionCanvas/RateDialog");
    hide("MissionCanvas/CompletePanel");
    show("MissionCanvas/FailedPanel");
    visit("mission failed");
    hide("MissionCanvas/FailedPanel");
    show("MissionCanvas/PausePanel");
    visit("pause");
    settingsPages("MissionCanvas/SettingsPanel", "pause settings");
  }

  void otherScenes() {
    start("Scene-Game", 1);
    frames(3);
    show("GameCanvas/Instructions");
    visit("single-scene mission: instructions");
    hide("GameCanvas/Instructions");
    show("GameCanvas/GameControls");
    visit("single-scene mission: controls");
    show("GameCanvas/LevelComplete");
    visit("single-scene mission: complete");
    start("Scene-Game", 2);
    frames(3);
    visit("single-scene mission: another mission");
    start("MenuParts");
    visit("menu parts");
  }

 private:
  void start(const std::string& scene, int level = 0) {
    runner::Options options;
    options.headless = true;
    options.savePath = ":memory:";
    options.seed = 3;
    options.startScene = scene == "Main" ? std::optional<std::string>() : scene;
    game_.reset();
    game_ = std::make_unique<runner::Game>(options, nullptr);
    game::save::set(game_->store(), game::save::kLanguage, language_);
    game::save::set(game_->store(), game::save::kLevelNumber, level);
    game_->boot();
    frames(3);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game_->step();
  }
  void show(const std::string& path) {
    if (eng::GameObject* o = game_->engine().findPath(path)) {
      o->setActive(true);
      frames(1);
    } else {
      ADD_FAILURE() << "no " << path;
    }
  }
  void hide(const std::string& path) {
    if (eng::GameObject* o = game_->engine().findPath(path)) {
      o->setActive(false);
      frames(1);
    } else {
      ADD_FAILURE() << "no " << path;
    }
  }
  // Each of `parent`'s children named, shown and visited in turn, then hidden again.
  void eachShown(const std::string& parent, std::initializer_list<const char*> children, const std::string& name) {
    for (const char* child : children) {
      show(parent + child);
      visit(name + child);
      hide(parent + child);
    }
  }
  game::Level* liveLevel() {
    const game::LevelManager* m = game_->engine().findObjectOfType<game::LevelManager>(true);
    return m ? m->level() : nullptr;
  }
  void settingsPages(const std::string& path, const std::string& name) {
    show(path);
    game::SettingsTabs* tabs = game_->engine().findPath(path)->get<game::SettingsTabs>();
    ASSERT_NE(tabs, nullptr) << path;
    for (int page = 0; page < static_cast<int>(tabs->pages.size()); ++page) {
      tabs->Show(page);
      frames(1);
      visit(name + " page " + std::to_string(page + 1));
    }
    // The controls page waiting for a key, and refusing one another action has.
    eng::DesktopSettings& settings = game_->settings();
    settings.captureKeyFor(eng::Action::Skip);
    frames(1);
    visit(name + ": waiting for a key");
    settings.captured("Space");
    frames(1);
    visit(name + ": a key refused");
    tabs->Show(0);
    hide(path);
  }
  void visit(const std::string& screen) {
    SCOPED_TRACE(language_ + ", " + screen);
    visit_(screen, *game_);
  }

  std::string language_;
  ScreenVisitor visit_;
  std::filesystem::path dir_;
  std::unique_ptr<runner::Game> game_;
};

}  // namespace render::testing
