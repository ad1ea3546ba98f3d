// The mission's panels worked with the mouse: whenever a panel is up (the
// complete screen with its reward, the failed screen, the rating dialog,
// the pause panel and its settings pages, an advert) the pointer belongs to
// the interface, and every button of those panels is pressed by a real
// mouse event where it is drawn (WindowFixture::clickDrawn), doing what it
// says. While the mission is played the view holds the pointer.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "frontend/DesktopOptions.h"
#include "mission/Level.h"
#include "mission/LevelManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/shooter/CameraRig.h"
#include "platform/shooter/Damage.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/HitZone.h"
#include "platform/shooter/ShooterPlayer.h"
#include "render/AdOverlay.h"
#include "scenes/Build.h"

namespace render {
namespace {

using testing::rgba;

const std::string kComplete = "MissionCanvas/CompletePanel";
const std::string kFailed = "MissionCanvas/FailedPanel";
const std::string kPause = "MissionCanvas/PausePanel";
const std::string kSettings = "MissionCanvas/SettingsPanel";
const std::string kRating = "MissionCanvas/RateDialog";

class PanelPointer : public testing::WindowFixture {
 protected:
  void SetUp() override {
    open();
    frames(2);
  }

  // Mission `level` from its start until the player plays (past the intro,
  // skipped with the mouse when it has one).
  void play(int level) {
    game_->store().setInt("LevelNumber", level);
    engine().loadScene("Gameplay");
    untilPlaying(level);
  }
  void untilPlaying(int level) {
    frames(30);
    closeAdvert();
    if (level > 0) clickDrawn("Level_" + std::to_string(level) + "/IntroCanvas/Skip");
    for (int i = 0; i < 300 && !shown("ControlCanvas"); ++i) frames(1);
    ASSERT_TRUE(shown("ControlCanvas")) << "the mission did not start";
    frames(2);
    EXPECT_TRUE(window_->viewHoldsPointer()) << "in play the view holds the pointer";
  }
  // An advert that came up (the game shows some when a mission starts or
  // ends) is closed with the mouse on its close control, drawn where it is.
  void closeAdvert() {
    frames(1);
    if (game_->ads().screen().kind == eng::AdNetwork::Screen::Kind::None) return;
    EXPECT_FALSE(window_->viewHoldsPointer()) << "an advert has the pointer";
    const AdOverlay::Layout ad = AdOverlay::layout(game_->ads(), {0, 0, 1280, 720});
    const glm::ivec2 at = pixel({ad.close.x + 4, ad.close.y + ad.close.h / 2});
    EXPECT_GT(rgba(frame(), at.x, at.y).r, 150) << "the advert's close control is drawn where it is";
    click({ad.close.x + ad.close.w / 2, ad.close.y + ad.close.h / 2});
    frames(1);
    EXPECT_EQ(game_->ads().screen().kind, eng::AdNetwork::Screen::Kind::None);
  }
  // Every living enemy of the live level takes a lethal shot from the player.
  void winMission() {
    const game::LevelManager* manager = engine().findObjectOfType<game::LevelManager>(true);
    ASSERT_TRUE(manager && manager->level());
    std::vector<eng::EnemyHealth*> enemies;
    manager->level()->object().getAllInChildren<eng::EnemyHealth>(enemies);
    eng::ShooterPlayer* shooter = engine().findObjectOfType<eng::ShooterPlayer>();
    for (eng::EnemyHealth* e : enemies) {
      std::vector<eng::HitZone*> zones;
      e->object().getAllInChildren<eng::HitZone>(zones, true);
      if (e->dead() || zones.empty()) continue;
      eng::DamageInfo shot;
      shot.amount = e->hitPoints * 10.0f + 100.0f;
      shot.origin = zones.front()->transform().position() + glm::vec3(0, 0, -2);
      shot.kind = eng::DamageKind::Shot;
      shot.attacker = eng::Ref<eng::ShooterPlayer>(shooter);
      eng::applyDamageTo(zones.front()->object(), shot);
    }
    seconds(1.5);
    ASSERT_TRUE(shown(kComplete));
  }
  void loseMission() {
    eng::ShooterPlayer* p = engine().findObjectOfType<eng::ShooterPlayer>();
    p->invulnerable = false;
    p->applyDamage(10000.0f);
    seconds(1.0);
    ASSERT_TRUE(shown(kFailed));
  }
  // A scene load asked for by a button happens at the end of its frame.
  void untilScene(const std::string& name) {
    for (int i = 0; i < 120 && engine().activeSceneName() != name; ++i) frames(1);
    ASSERT_EQ(engine().activeSceneName(), name);
    frames(3);
  }
};

TEST_F(PanelPointer, CompleteScreenItsRewardAndAnAdvertAreWorkedWithTheMouse) {
  game_->store().setInt("RateDisp", 1);  // no rating dialog over the screen
  play(1);  // mission 1: its first-time reward comes
  winMission();
  EXPECT_FALSE(window_->viewHoldsPointer()) << "the complete screen has the pointer";
  frames(1);

  // The reward comes three seconds after the screen, over its buttons.
  seconds(3.2);
  ASSERT_TRUE(shown(kComplete + "/Achievements/Reward"));
  clickDrawn(kComplete + "/Achievements/Reward/OK");
  EXPECT_FALSE(shown(kComplete + "/Achievements/Reward"));

  clickDrawn(kComplete + "/MoreGamesButton");
  ASSERT_FALSE(game_->device().openedUrls().empty());
  EXPECT_EQ(game_->device().openedUrls().back(), game_->content().links.moreGames);

  // Watch Ad pays and shows an advert, closed by its own control.
  const int coins = saved("TotalCoins");
  clickDrawn(kComplete + "/AdButton");
  EXPECT_EQ(saved("TotalCoins"), coins + 50);
  frames(2);
  ASSERT_NE(game_->ads().screen().kind, eng::AdNetwork::Screen::Kind::None) << "no advert came";
  closeAdvert();

  clickDrawn(kComplete + "/RestartButton");
  untilScene("Gameplay");
  EXPECT_FALSE(shown(kComplete));
  untilPlaying(1);

  winMission();
  closeAdvert();
  clickDrawn(kComplete + "/ArmoryButton");
  untilScene("Main");
  EXPECT_TRUE(shown("Canvas/WeaponsScreen"));

  play(0);
  winMission();
  clickDrawn(kComplete + "/NextButton");
  untilScene("Main");
  EXPECT_TRUE(shown("Canvas/MissionsScreen"));
}

TEST_F(PanelPointer, FailedScreenButtonsWorkWithTheMouse) {
  play(0);
  loseMission();
  EXPECT_FALSE(window_->viewHoldsPointer()) << "the failed screen has the pointer";
  clickDrawn(kFailed + "/RestartButton");
  untilScene("Gameplay");
  untilPlaying(0);
  loseMission();
  closeAdvert();
  clickDrawn(kFailed + "/ArmoryButton");
  untilScene("Main");
  EXPECT_TRUE(shown("Canvas/WeaponsScreen"));
  play(0);
  loseMission();
  closeAdvert();
  clickDrawn(kFailed + "/MissionsButton");
  untilScene("Main");
  EXPECT_TRUE(shown("Canvas/MissionsScreen"));
}

TEST_F(PanelPointer, RatingDialogOverTheCompleteScreenWorksWithTheMouse) {
  play(2);  // after an even mission the rating is offered
  winMission();
  ASSERT_TRUE(shown(kRating));
  clickDrawn(kRating + "/Question/Yes");
  ASSERT_TRUE(shown(kRating + "/Stars"));
  for (int star = 1; star <= 5; ++star) clickDrawn(kRating + "/Stars/Row/Star" + std::to_string(star));
  clickDrawn(kRating + "/Stars/Rate");
  seconds(1.0);
  ASSERT_FALSE(game_->device().openedUrls().empty());
  EXPECT_EQ(game_->device().openedUrls().back(), game_->content().links.storePage);

  game_->store().setInt("RateDisp", 0);
  clickDrawn(kComplete + "/RestartButton");
  untilScene("Gameplay");
  untilPlaying(2);
  winMission();
  ASSERT_TRUE(shown(kRating));
  clickDrawn(kRating + "/Question/No");
  ASSERT_TRUE(shown(kRating + "/Feedback"));
  clickDrawn(kRating + "/Feedback/Box/Send");
  seconds(3.0);
  EXPECT_FALSE(shown(kRating)) << "feedback sent, the dialog goes";
  closeAdvert();
  // Mission 2's reward came meanwhile, over the screen's buttons.
  ASSERT_TRUE(shown(kComplete + "/Achievements/Reward"));
  clickDrawn(kComplete + "/Achievements/Reward/OK");
  clickDrawn(kComplete + "/NextButton");
  untilScene("Main");
}

TEST_F(PanelPointer, PausePanelAndEverySettingsPageWorkWithTheMouse) {
  play(0);
  tap(SDLK_ESCAPE);
  ASSERT_TRUE(shown(kPause));
  frames(1);
  EXPECT_FALSE(window_->viewHoldsPointer()) << "the pause panel has the pointer";
  clickDrawn(kPause + "/SettingsButton");
  ASSERT_TRUE(shown(kSettings));
  // Opened over the pause panel, the settings show nothing of it through
  // (its Resume button lies under this empty spot of the frame).
  const glm::ivec2 under = pixel({652, 278});
  EXPECT_TRUE(testing::near(rgba(frame(), under.x, under.y), testing::bytes(Colour(glm::vec3(scenes::kPanelDark), 1.0f)), 3));

  // Each tab shows its page.
  const char* pages[] = {"Sound", "Mouse", "Display", "Controls"};
  for (const char* page : pages) {
    clickDrawn(kSettings + "/Tabs/" + page);
    EXPECT_TRUE(shown(kSettings + "/" + page + "Page")) << page;
  }
  eng::DesktopSettings& settings = window_->settings();
  // A key of the controls page, then the key the player presses.
  clickDrawn(kSettings + "/ControlsPage/grenade");
  EXPECT_EQ(settings.capturing(), eng::Action::Grenade);
  tap(SDLK_k);
  EXPECT_EQ(settings.keys(eng::Action::Grenade), std::vector<std::string>{"K"});
  EXPECT_EQ(find(kSettings + "/ControlsPage/grenade/Text")->get<eng::ui::Text>()->text, "K");
  clickDrawn(kSettings + "/ControlsPage/DefaultKeys");
  EXPECT_EQ(settings.keys(eng::Action::Grenade), std::vector<std::string>{"G"});
  // Every action's key button waits for a key; Escape leaves its keys.
  for (const eng::ActionInfo& a : eng::actions()) {
    clickDrawn(kSettings + "/ControlsPage/" + std::string(a.id));
    EXPECT_EQ(settings.capturing(), a.action) << a.id;
    tap(SDLK_ESCAPE);
    EXPECT_FALSE(settings.capturing()) << a.id;
    EXPECT_EQ(settings.keys(a.action), eng::DesktopSettings().keys(a.action)) << a.id;
  }

  clickDrawn(kSettings + "/Tabs/Display");
  clickDrawn(kSettings + "/DisplayPage/FrameRateCap");
  EXPECT_EQ(settings.frameRateCap(), 30);
  clickDrawn(kSettings + "/DisplayPage/VerticalSync");
  EXPECT_FALSE(settings.verticalSync());
  clickDrawn(kSettings + "/DisplayPage/FullScreen");
  frames(1);
  EXPECT_TRUE(window_->window().fullscreen());
  // (The offscreen driver draws nothing at the screen's size: back by the
  // setting, as the toggle would.)
  settings.setFullScreen(false);
  frames(3);
  EXPECT_FALSE(window_->window().fullscreen());
  clickDrawn(kSettings + "/Tabs/Mouse");
  clickDrawn(kSettings + "/MousePage/InvertY");
  EXPECT_TRUE(settings.invertY());
  clickDrawn(kSettings + "/MousePage/SmoothMouse");
  EXPECT_TRUE(settings.smoothMouseLook());
  clickDrawn(kSettings + "/MousePage/FieldOfView", 0.98f);
  EXPECT_GT(settings.fieldOfView(), 85.0f);
  clickDrawn(kSettings + "/MousePage/MouseSensitivity", 0.5f);
  EXPECT_NEAR(settings.mouseSensitivity(), 0.5f, 0.03f);
  clickDrawn(kSettings + "/Tabs/Sound");
  clickDrawn(kSettings + "/SoundPage/MusicVolume", 0.25f);
  EXPECT_NEAR(settings.musicVolume(), 0.25f, 0.03f);
  clickDrawn(kSettings + "/SoundPage/EffectsVolume", 0.75f);
  EXPECT_NEAR(settings.effectsVolume(), 0.75f, 0.03f);
  clickDrawn(kSettings + "/Tabs/Game");
  clickDrawn(kSettings + "/Sensitivity", 0.5f);
  EXPECT_NEAR(game_->store().getFloat("sensitivity", 0.0f), 0.5f, 0.05f) << "the touch-look sensitivity";
  clickDrawn(kSettings + "/Music");

  clickDrawn(kSettings + "/BackButton");
  EXPECT_FALSE(shown(kSettings));
  clickDrawn(kPause + "/ResumeButton");
  EXPECT_FALSE(shown(kPause));
  frames(2);
  EXPECT_TRUE(window_->viewHoldsPointer()) << "playing again";
  EXPECT_GT(engine().findObjectOfType<eng::CameraRig>()->object().get<eng::Camera>()->fieldOfView, 85.0f)
      << "the field of view applies to the player's view";

  tap(SDLK_ESCAPE);
  clickDrawn(kPause + "/RestartButton");
  untilScene("Gameplay");
  untilPlaying(0);
  tap(SDLK_ESCAPE);
  clickDrawn(kPause + "/HomeButton");
  untilScene("Main");
  EXPECT_TRUE(shown("Canvas/MissionsScreen"));
  play(0);
  tap(SDLK_ESCAPE);
  clickDrawn(kPause + "/QuitButton");
  EXPECT_TRUE(game_->device().quitRequested());
}

}  // namespace
}  // namespace render
