// The mission scene's end and overlay screens: complete, failed, pause,
// settings, and the place of the rating dialog.
#include "mission/MissionEnd.h"
#include "mission/SmoothMouseLook.h"
#include "scenes/Build.h"
#include "scenes/GameplayParts.h"
#include "scenes/MainBuild.h"
#include "scenes/MenuParts.h"

namespace scenes::gameplay {

using eng::ui::TextAlign;

namespace {

// Builds the mission's overlay screens as hidden panels on one canvas, each with a MissionEnd
// component that its buttons call by method name. screen() makes the shared shell, and
// buildScreens() then fills in the score rows, buttons and settings controls. The finished panels
// are handed back through the Rig, where the scene builder picks up the ones its level manager
// needs. The Rig must already hold the look control and the shooter, because the sensitivity
// slider and the headshot count are bound to them here.
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kGold{1.0f, 0.84f, 0.2f, 1.0f};

// Spans x 340 to 940 and y 90 to 630. The button and row positions below are screen coordinates
// chosen to fit it, so moving this frame moves only the title with it.
constexpr Rect kFrame{340, 90, 600, 540};
// Spans x 190 to 1090 and y 60 to 660, which covers kFrame on all sides. The pause panel's frame
// and buttons are therefore hidden behind it while the settings are open.
constexpr Rect kSettingsFrame{190, 60, 900, 600};

// Returns the MissionEnd to bind buttons to, and passes the panel object back through `out`, since
// callers need both. The panel fills the whole 1280 x 720 area, so children placed on it use
// screen coordinates, not frame coordinates.
game::MissionEnd& screen(eng::GameObject& parent, const std::string& name, const SceneContext& ctx,
                         std::string_view title, game::MissionEndTypes type, eng::GameObject*& out,
                         Rect frame = kFrame) {
  eng::GameObject& panelObject = panel(parent, name, {0, 0, 1280, 720}, kShade);
  panelObject.setActive(false);
  // Opaque: a screen opened over another (settings over the pause panel)
  // shows nothing of it through.
  panel(panelObject, "Frame", frame, {kPanelDark.r, kPanelDark.g, kPanelDark.b, 1.0f});
  textLabel(panelObject, "Title", ctx, title, {frame.x, frame.y + 20, frame.w, 60}, 44);
  game::MissionEnd& end = panelObject.add<game::MissionEnd>();
  // Four screens share this one component class; the type is what tells the instances apart.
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

// Rows are 56 apart starting at y 200: row 0 is at 200 and row 4 at 424, ending at 472, which
// leaves 28 above the buttons at 500. A sixth row would run into them. The value starts as a plain
// "0" and is returned so that the caller can hand it to MissionEnd; only the caption goes through
// the text table.
eng::ui::Text& scoreLine(eng::GameObject& screenObject, const std::string& name, const SceneContext& ctx,
                         std::string_view caption, int row) {
  const float y = 200.0f + 56.0f * static_cast<float>(row);
  textLabel(screenObject, name + "Caption", ctx, caption, {400, y, 320, 48}, 28, TextAlign::Left);
  return label(screenObject, name, "0", {720, y, 160, 48}, 30, TextAlign::Right, kGold);
}

// Returns the button so that the caller can chain its onClick binding. At the default width of
// 180, a step of 190 in x leaves gaps of 10, as in the rows at 360, 550 and 740.
eng::ui::Button& actionButton(eng::GameObject& parent, const std::string& name, const SceneContext& ctx,
                              std::string_view text, float x, float y, float w = 180) {
  return textButton(parent, name, ctx, text, {x, y, w, 64}, kButtonGreen, 24);
}

}  // namespace

void buildScreens(eng::Engine& engine, const SceneContext& ctx, Rig& rig) {
  eng::GameObject& root = canvas(engine, "MissionCanvas", layer::kScreens);

  // Mission complete: the score, its payout and the ways on.
  eng::GameObject* complete = nullptr;
  // screen() sets `complete` during this call, so the pointer may be dereferenced only from the
  // next statement on.
  game::MissionEnd& won = screen(root, "CompletePanel", ctx, "mission.complete", game::MissionEndTypes::complete, complete);
  addSting(*complete, ctx, "Sting.Victory");
  won.Total_Kills_Text = eng::Ref<eng::ui::Text>(scoreLine(*complete, "TotalKills", ctx, "mission.kills", 0));
  won.KillsBonus_Text = eng::Ref<eng::ui::Text>(scoreLine(*complete, "KillsBonus", ctx, "mission.killBonus", 1));
  won.HeadshotBonus_Text = eng::Ref<eng::ui::Text>(scoreLine(*complete, "HeadshotBonus", ctx, "mission.headshotBonus", 2));
  won.TotalScore_Text = eng::Ref<eng::ui::Text>(scoreLine(*complete, "TotalScore", ctx, "mission.score", 3));
  won.TotalGold_Text = eng::Ref<eng::ui::Text>(scoreLine(*complete, "TotalGold", ctx, "counters.gold", 4));
  // Handlers are bound by method name as a string, so renaming a MissionEnd method means changing
  // the strings here too; the compiler will not notice a mismatch.
  actionButton(*complete, "NextButton", ctx, "mission.next", 360, 500).onClick.add(won, "NextLevel");
  actionButton(*complete, "ArmoryButton", ctx, "armory.title", 550, 500).onClick.add(won, "Weapons");
  actionButton(*complete, "RestartButton", ctx, "mission.restart", 740, 500).onClick.add(won, "Restart");
  actionButton(*complete, "AdButton", ctx, "mission.watchAd", 360, 570, 270).onClick.add(won, "ShowAd");
  actionButton(*complete, "MoreGamesButton", ctx, "menu.moreGames", 650, 570, 270)
      .onClick.add(won, "OpenUrl", ctx.content.links.moreGames);
  // The mission-1 and mission-2 rewards, checked a while after the screen
  // shows: a dialog over the screen's buttons (built after them, so above).
  buildAchievements(*complete, ctx);

  // Mission failed.
  eng::GameObject* failed = nullptr;
  game::MissionEnd& lost = screen(root, "FailedPanel", ctx, "mission.failed", game::MissionEndTypes::failed, failed);
  addSting(*failed, ctx, "Sting.Defeat");
  textLabel(*failed, "Hint", ctx, "mission.failedHint", {360, 260, 560, 48}, 28);
  actionButton(*failed, "RestartButton", ctx, "mission.restart", 360, 500).onClick.add(lost, "Restart");
  actionButton(*failed, "ArmoryButton", ctx, "armory.title", 550, 500).onClick.add(lost, "Weapons");
  // The missions button is bound to the same "NextLevel" as the complete screen's next button and
  // the pause panel's home button. Only the label and the MissionEnd instance it is called on
  // differ.
  actionButton(*failed, "MissionsButton", ctx, "mission.missions", 740, 500).onClick.add(lost, "NextLevel");

  // Pause panel and its settings view.
  eng::GameObject* paused = nullptr;
  game::MissionEnd& pause = screen(root, "PausePanel", ctx, "mission.paused", game::MissionEndTypes::paused, paused);
  eng::GameObject* settings = nullptr;
  // Made after the pause panel on the same canvas, so that it is drawn above it.
  game::MissionEnd& options =
      screen(root, "SettingsPanel", ctx, "menu.settings", game::MissionEndTypes::settings, settings, kSettingsFrame);
  eng::ui::Button& resume = actionButton(*paused, "ResumeButton", ctx, "mission.resume", 550, 220);
  resume.onClick.add(pause, "Resume");
  // Hiding the panel is a listener of its own, beside the call to Resume.
  resume.onClick.addSetActive(*paused, false);
  // The pause panel stays active underneath, so the Back button only has to hide the settings to
  // return to it.
  actionButton(*paused, "SettingsButton", ctx, "menu.settings", 550, 300).onClick.addSetActive(*settings, true);
  actionButton(*paused, "RestartButton", ctx, "mission.restart", 550, 380).onClick.add(pause, "Restart");
  actionButton(*paused, "HomeButton", ctx, "mission.missions", 550, 460).onClick.add(pause, "NextLevel");
  actionButton(*paused, "QuitButton", ctx, "mission.quit", 550, 540).onClick.add(pause, "ExitGame");

  // The settings: the game's own page (touch-look sensitivity, music), then
  // the desktop's sound, mouse, display and controls pages.
  const Rect& f = kSettingsFrame;
  eng::ui::Text& sensitivityCaption = textLabel(*settings, "SensitivityCaption", ctx, "settings.sensitivity",
                                                {f.x + 40, f.y + 160, 414, 48}, 24, TextAlign::Left);
  eng::GameObject& sliderObject = panel(*settings, "Sensitivity", {f.x + 470, f.y + 168, 296, 32}, kButtonGrey);
  eng::ui::Slider& slider = sliderObject.add<eng::ui::Slider>();
  // The lower end is above zero, so the slider cannot set the sensitivity to nothing.
  slider.minValue = 0.01f;
  slider.maxValue = 1.0f;
  slider.targetGraphic = eng::Ref<eng::ui::Graphic>(sliderObject.get<eng::ui::Image>());
  slider.onValueChanged.addValue(options, "OnSliderValueChanged");
  // One change goes to two listeners: the settings screen's MissionEnd and the SmoothMouseLook on
  // the player's camera. The second is why the player rig has to be built before the screens.
  slider.onValueChanged.addValue(*rig.look, "OnSliderValueChanged");
  options._Slider = eng::Ref<eng::ui::Slider>(slider);
  eng::ui::Text& musicCaption = textLabel(*settings, "MusicCaption", ctx, "settings.music",
                                          {f.x + 40, f.y + 230, 414, 48}, 24, TextAlign::Left);
  // The 40 high toggle starts 4 below its 48 high caption, so both are centred on the same line.
  eng::GameObject& toggleObject = panel(*settings, "Music", {f.x + 470, f.y + 234, 72, 40}, kButtonGreen);
  eng::ui::Toggle& music = toggleObject.add<eng::ui::Toggle>();
  music.targetGraphic = eng::Ref<eng::ui::Graphic>(toggleObject.get<eng::ui::Image>());
  music.onValueChanged.addValue(options, "SetMusic");
  // These four objects are the game's own page. A control added to that page has to be added to
  // this list as well, or the page switching will not know of it.
  buildSettingsPages(*settings, ctx, f, {&sensitivityCaption.object(), &sliderObject, &musicCaption.object(), &toggleObject});
  // Centred in the frame: x runs from 540 to 740 around the middle at 640, and y ends at 658, just
  // inside the frame's lower edge at 660.
  actionButton(*settings, "BackButton", ctx, "common.back", f.x + 350, f.y + 534, 200).onClick.addSetActive(*settings, false);

  // The rating dialog, shown with the complete screen after even missions.
  eng::GameObject& rate = buildRatingDialog(root, ctx).object();
  rate.setName("RateDialog");

  rig.complete = complete;
  rig.failed = failed;
  rig.pausePanel = paused;
  rig.rateDialog = &rate;
  // The second listener on this event: buildPlayer has already bound the HeadShotRecord on the
  // player. This one gives the complete screen its own count for the headshot bonus.
  rig.shooter->onHeadShot.add(won, "CountHeadshot");
}

}  // namespace scenes::gameplay
