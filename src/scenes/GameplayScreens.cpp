// The mission scene's end and overlay screens: complete, failed, pause,
// settings, and the place of the rating dialog.
#include "mission/MissionEnd.h"
#include "mission/SmoothMouseLook.h"
#include "scenes/Build.h"
#include "scenes/GameplayParts.h"
#include "scenes/MenuParts.h"

namespace scenes::gameplay {

using eng::ui::TextAlign;

namespace {

constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kGold{1.0f, 0.84f, 0.2f, 1.0f};

game::MissionEnd& screen(eng::GameObject& parent, const std::string& name, const std::string& title,
                         game::MissionEndTypes type, eng::GameObject*& out) {
  eng::GameObject& panelObject = panel(parent, name, {0, 0, 1280, 720}, kShade);
  panelObject.setActive(false);
  panel(panelObject, "Frame", {340, 90, 600, 540}, kPanelDark);
  label(panelObject, "Title", title, {340, 110, 600, 60}, 44);
  game::MissionEnd& end = panelObject.add<game::MissionEnd>();
  end._MissionEndTypes = type;
  out = &panelObject;
  return end;
}

// A short piece of music heard each time the screen shows.
void addSting(eng::GameObject& screenObject, const SceneContext& ctx, const std::string& sting) {
  screenObject.addWith<eng::AudioSource>([&](eng::AudioSource& a) {
    a.clip = ctx.clips.music(sting);
    a.playOnAwake = true;
  });
}

eng::ui::Text& scoreLine(eng::GameObject& screenObject, const std::string& name, const std::string& caption, int row) {
  const float y = 200.0f + 56.0f * static_cast<float>(row);
  label(screenObject, name + "Caption", caption, {400, y, 300, 48}, 28, TextAlign::Left);
  return label(screenObject, name, "0", {720, y, 160, 48}, 30, TextAlign::Right, kGold);
}

eng::ui::Button& actionButton(eng::GameObject& parent, const std::string& name, const std::string& text, float x,
                              float y, float w = 180) {
  return button(parent, name, text, {x, y, w, 64});
}

}  // namespace

void buildScreens(eng::Engine& engine, const SceneContext& ctx, Rig& rig) {
  eng::GameObject& root = canvas(engine, "MissionCanvas", layer::kScreens);

  // Mission complete: the score, its payout and the ways on.
  eng::GameObject* complete = nullptr;
  game::MissionEnd& won = screen(root, "CompletePanel", "Mission Complete", game::MissionEndTypes::complete, complete);
  addSting(*complete, ctx, "Sting.Victory");
  won.Total_Kills_Text = eng::Ref<eng::ui::Text>(scoreLine(*complete, "TotalKills", "Kills", 0));
  won.KillsBonus_Text = eng::Ref<eng::ui::Text>(scoreLine(*complete, "KillsBonus", "Kill bonus", 1));
  won.HeadshotBonus_Text = eng::Ref<eng::ui::Text>(scoreLine(*complete, "HeadshotBonus", "Head-shot bonus", 2));
  won.TotalScore_Text = eng::Ref<eng::ui::Text>(scoreLine(*complete, "TotalScore", "Score", 3));
  won.TotalGold_Text = eng::Ref<eng::ui::Text>(scoreLine(*complete, "TotalGold", "Gold", 4));
  // The mission-1 and mission-2 rewards, checked a while after the screen shows.
  buildAchievements(*complete, ctx);
  actionButton(*complete, "NextButton", "Next Mission", 360, 500).onClick.add(won, "NextLevel");
  actionButton(*complete, "ArmoryButton", "Armory", 550, 500).onClick.add(won, "Weapons");
  actionButton(*complete, "RestartButton", "Restart", 740, 500).onClick.add(won, "Restart");
  actionButton(*complete, "AdButton", "Watch Ad +50", 360, 570, 270).onClick.add(won, "ShowAd");
  actionButton(*complete, "MoreGamesButton", "More Games", 650, 570, 270)
      .onClick.add(won, "OpenUrl", ctx.content.links.moreGames);

  // Mission failed.
  eng::GameObject* failed = nullptr;
  game::MissionEnd& lost = screen(root, "FailedPanel", "Mission Failed", game::MissionEndTypes::failed, failed);
  addSting(*failed, ctx, "Sting.Defeat");
  label(*failed, "Hint", "Take cover and try again.", {340, 260, 600, 48}, 28);
  actionButton(*failed, "RestartButton", "Restart", 360, 500).onClick.add(lost, "Restart");
  actionButton(*failed, "ArmoryButton", "Armory", 550, 500).onClick.add(lost, "Weapons");
  actionButton(*failed, "MissionsButton", "Missions", 740, 500).onClick.add(lost, "NextLevel");

  // Pause panel and its settings view.
  eng::GameObject* paused = nullptr;
  game::MissionEnd& pause = screen(root, "PausePanel", "Paused", game::MissionEndTypes::paused, paused);
  eng::GameObject* settings = nullptr;
  game::MissionEnd& options = screen(root, "SettingsPanel", "Settings", game::MissionEndTypes::settings, settings);
  eng::ui::Button& resume = actionButton(*paused, "ResumeButton", "Resume", 550, 220);
  resume.onClick.add(pause, "Resume");
  resume.onClick.addSetActive(*paused, false);
  actionButton(*paused, "SettingsButton", "Settings", 550, 300).onClick.addSetActive(*settings, true);
  actionButton(*paused, "RestartButton", "Restart", 550, 380).onClick.add(pause, "Restart");
  actionButton(*paused, "HomeButton", "Missions", 550, 460).onClick.add(pause, "NextLevel");
  actionButton(*paused, "QuitButton", "Quit", 550, 540).onClick.add(pause, "ExitGame");

  label(*settings, "SensitivityCaption", "Look sensitivity", {400, 220, 480, 40}, 28, TextAlign::Left);
  eng::GameObject& sliderObject = panel(*settings, "Sensitivity", {400, 270, 480, 40}, kButtonGrey);
  eng::ui::Slider& slider = sliderObject.add<eng::ui::Slider>();
  slider.minValue = 0.01f;
  slider.maxValue = 1.0f;
  slider.onValueChanged.addValue(options, "OnSliderValueChanged");
  slider.onValueChanged.addValue(*rig.look, "OnSliderValueChanged");
  options._Slider = eng::Ref<eng::ui::Slider>(slider);
  label(*settings, "MusicCaption", "Music", {400, 350, 300, 40}, 28, TextAlign::Left);
  eng::GameObject& toggleObject = panel(*settings, "Music", {800, 350, 80, 40}, kButtonGreen);
  toggleObject.add<eng::ui::Toggle>().onValueChanged.addValue(options, "SetMusic");
  actionButton(*settings, "BackButton", "Back", 550, 540).onClick.addSetActive(*settings, false);

  // The rating dialog, shown with the complete screen after even missions.
  eng::GameObject& rate = buildRatingDialog(root, ctx).object();
  rate.setName("RateDialog");

  rig.complete = complete;
  rig.failed = failed;
  rig.pausePanel = paused;
  rig.rateDialog = &rate;
  rig.shooter->onHeadShot.add(won, "CountHeadshot");
}

}  // namespace scenes::gameplay
