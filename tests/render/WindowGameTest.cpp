// The window around a game in this process: advert overlay and its close
// control, the advert taking the pointer from the interface, banners, the F12
// screenshot, keys reaching the mission controls, and a script's restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "WindowFixture.h"
#include "render/AdOverlay.h"
#include "render/TestScenes.h"
#include "render/WindowGame.h"

namespace render {
namespace {

namespace fs = std::filesystem;
using testing::bytes;
using testing::near;
using testing::rgba;

// Boots each test into the render test scene, whose objects the tests look up by path, and adds
// helpers for adverts and pointer presses.
class WindowGameTest : public testing::WindowFixture {
 protected:
  void SetUp() override {
    runner::Options options;
    options.startScene = kRenderTestScene;
    open(options);
  }
  void push(Uint32 type, glm::vec2 canvasPoint) { mouse(type, canvasPoint); }
  // Hides the fixture's click(): no motion event is sent first, so the press itself must carry the
  // position.
  void click(glm::vec2 canvasPoint) {
    push(SDL_MOUSEBUTTONDOWN, canvasPoint);
    frames(1);
    push(SDL_MOUSEBUTTONUP, canvasPoint);
    frames(1);
  }
  eng::AdNetwork& ads() { return game_->ads(); }
  void loadInterstitial(const std::string& unit) {
    // With no latency the request is answered within the single frame run below, so the unit can
    // be shown as soon as this returns.
    ads().setLatency(0.0);
    ads().registerInterstitialUnits({unit});
    ads().requestInterstitial(unit, "");
    frames(1);
    ASSERT_EQ(ads().unitState(eng::AdKind::Interstitial, unit), eng::AdUnitState::Loaded);
  }
  bool pressedPanelShown() { return game_->engine().findPath("Canvas/Pressed")->activeInHierarchy(); }
};

// In canvas units, on the button that brings up Canvas/Pressed. In the 640x360 window it is pixel
// (85, 322).
const glm::vec2 kPressMe{170, 644};

TEST_F(WindowGameTest, FullScreenAdvertCoversTheGameTakesThePointerAndClosesByItsControl) {
  frames(2);
  loadInterstitial("inter-1");
  ads().showInterstitial("inter-1");
  frames(1);
  const PixelImage shown = frame();
  // Asks for the layout in canvas units, so its rectangles can be clicked as they are but must be
  // halved to look up pixels in the frame.
  const AdOverlay::Layout layout = AdOverlay::layout(ads(), {0, 0, 1280, 720});
  ASSERT_TRUE(layout.fullScreen);
  // The backdrop hides the sky in the corners; the close control is light.
  EXPECT_LT(rgba(shown, 2, 2).b, 40);
  const glm::vec2 close(layout.close.x + layout.close.w / 2, layout.close.y + layout.close.h / 2);
  EXPECT_GT(rgba(shown, static_cast<int>(close.x * 0.5f) - 12, static_cast<int>(close.y * 0.5f)).r, 180);

  click(kPressMe);  // under the advert: the button must not see it
  EXPECT_FALSE(pressedPanelShown());
  EXPECT_EQ(ads().screen().kind, eng::AdNetwork::Screen::Kind::Interstitial);

  // Down on the close control, up elsewhere: no close.
  push(SDL_MOUSEBUTTONDOWN, close);
  frames(1);
  // Closing takes both the press and the release on the control, so a press dragged away must
  // leave the advert up.
  push(SDL_MOUSEBUTTONUP, {640, 100});
  frames(1);
  EXPECT_EQ(ads().screen().kind, eng::AdNetwork::Screen::Kind::Interstitial);

  click(close);
  EXPECT_EQ(ads().screen().kind, eng::AdNetwork::Screen::Kind::None);
  frames(1);
  // The same corner that was dark under the backdrop shows the sky again.
  EXPECT_TRUE(near(rgba(frame(), 2, 2), bytes({0.40f, 0.62f, 0.90f, 1.0f}), 3));
  click(kPressMe);
  EXPECT_TRUE(pressedPanelShown());
}

TEST_F(WindowGameTest, LearnMoreIsAClickOnTheAdvertAndBannersTakeClicksOnThemOnly) {
  frames(2);
  int clicked = 0;
  ads().events().interstitialClicked.subscribe([&](const std::string&) { ++clicked; });
  std::string bannerClicked;
  ads().events().bannerClicked.subscribe([&](const std::string& unit) { bannerClicked = unit; });
  loadInterstitial("inter-1");
  ads().showInterstitial("inter-1");
  frames(1);
  const AdOverlay::Layout layout = AdOverlay::layout(ads(), {0, 0, 1280, 720});
  click({layout.learnMore.x + 20, layout.learnMore.y + 20});
  frames(1);
  EXPECT_EQ(clicked, 1);
  // Takes the full-screen advert away first, since it would keep the clicks below from the banner
  // and the button.
  ads().close();

  ads().registerBannerUnits({"banner-1"});
  ads().createBanner("banner-1", eng::BannerPosition::BottomCentre);
  frames(2);
  const AdOverlay::Layout withBanner = AdOverlay::layout(ads(), {0, 0, 1280, 720});
  ASSERT_EQ(withBanner.banners.size(), 1u);
  const Rect b = withBanner.banners[0].rect;
  // The banner must touch the canvas's bottom edge, and its middle must lie at 640, half of 1280.
  EXPECT_FLOAT_EQ(b.bottom(), 720.0f);
  EXPECT_FLOAT_EQ(b.x + b.w / 2, 640.0f);
  EXPECT_TRUE(near(rgba(frame(), static_cast<int>((b.x + b.w - 10) * 0.5f), static_cast<int>((b.y + 5) * 0.5f)),
                   bytes({0.97f, 0.97f, 0.93f, 1.0f}), 3));
  click({b.x + 150, b.y + 20});
  frames(1);
  EXPECT_EQ(bannerClicked, "banner-1");
  click(kPressMe);  // away from the banner the interface works as before
  EXPECT_TRUE(pressedPanelShown());
}

TEST(AdOverlayText, RewardedVideoCountsDownToItsReward) {
  eng::AdNetwork::Screen s;
  s.kind = eng::AdNetwork::Screen::Kind::Rewarded;
  s.videoLength = 5.0;
  // The time left is rounded up to whole seconds: 5 - 0.01 = 4.99 still reads 5, and 5 - 4 reads
  // 1. The text therefore never shows 0, and at 5.0 it changes to the earned line.
  EXPECT_EQ(AdOverlay::rewardLine(s), "Reward in 5 s");
  s.secondsOnScreen = 0.01;
  EXPECT_EQ(AdOverlay::rewardLine(s), "Reward in 5 s");
  s.secondsOnScreen = 4.0;
  EXPECT_EQ(AdOverlay::rewardLine(s), "Reward in 1 s");
  s.secondsOnScreen = 5.0;
  EXPECT_EQ(AdOverlay::rewardLine(s), "Reward earned: close the video");
}

TEST_F(WindowGameTest, F12SavesTheFrameNamedByTheDateInThePicturesFolderElseTheStateFolderAndSaysWhere) {
  // Must exist before the first F12, as the messages checked below are logged during those frames.
  eng::LogCapture log(game_->engine().log());
  frames(2);
  auto picturesIn = [&](const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    // With the error code a folder that does not exist gives an empty list instead of throwing,
    // and the size check then reports it.
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.path().extension() == ".png") found.push_back(entry.path());
    return found;
  };
  // No pictures folder: beside the log.
  tap(SDLK_F12);
  // The fixture unsets XDG_PICTURES_DIR and points XDG_STATE_HOME into its own folder, so the
  // picture must land here and not in the user's folders.
  std::vector<fs::path> shots = picturesIn(dir_ / "state" / "commando");
  ASSERT_EQ(shots.size(), 1u);
  const std::string name = shots[0].filename().string();
  // commando-2024-05-01_12-30-05.png
  EXPECT_TRUE(name.starts_with("commando-20") && name.size() == std::string("commando-2024-05-01_12-30-05.png").size())
      << name;
  PixelImage image;
  std::string error;
  ASSERT_TRUE(readPng(shots[0].string(), image, error)) << error;
  // The picture has the window's width, not the canvas's 1280.
  EXPECT_EQ(image.width, 640);
  EXPECT_TRUE(log.contains("Screenshot saved to " + shots[0].string()));

  // The desktop's pictures folder, when it is there; a second picture in
  // the same second gets a number.
  fs::create_directories(dir_ / "Pictures");
  // Set while the game is already running, so the folder has to be looked up at each screenshot,
  // not once at the start.
  setenv("XDG_PICTURES_DIR", (dir_ / "Pictures").c_str(), 1);
  tap(SDLK_F12);
  tap(SDLK_F12);
  unsetenv("XDG_PICTURES_DIR");
  shots = picturesIn(dir_ / "Pictures");
  // Two quick taps must leave two files: a name made of the date alone would let the second
  // overwrite the first.
  ASSERT_GE(shots.size(), 2u);
  for (const fs::path& p : shots) EXPECT_TRUE(log.contains("Screenshot saved to " + p.string())) << p;
}

TEST_F(WindowGameTest, KeysAndLookDragsReachTheMissionControlsButNotWhileTyping) {
  frames(1);
  // No key-up follows, so all three keys count as held in the frames after this one. W gives +1 on
  // the vertical axis and A gives -1 on the horizontal.
  key(SDLK_w, true);
  key(SDLK_a, true);
  key(SDLK_SPACE, true);
  frames(1);
  MissionControls::Frame f = window_->lastMissionControls();
  EXPECT_EQ(f.vertical, 1.0f);
  EXPECT_EQ(f.horizontal, -1.0f);
  EXPECT_TRUE(f.buttons.at("Fire"));

  // A drag on open ground (no control there) looks around, in canvas units.
  push(SDL_MOUSEBUTTONDOWN, {640, 300});
  frames(1);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = SDL_GetWindowID(window_->window().sdlWindow());
  // Window pixels: (340, 140) is canvas point (680, 280), which is (40, -20) from the press at
  // (640, 300). The relative fields stay zero, so the look must come from the two positions.
  move.motion.x = 340;
  move.motion.y = 140;
  SDL_PushEvent(&move);
  frames(1);
  EXPECT_FLOAT_EQ(window_->lastMissionControls().look.x, 40.0f);
  EXPECT_FLOAT_EQ(window_->lastMissionControls().look.y, -20.0f);
  push(SDL_MOUSEBUTTONUP, {680, 280});

  // Focus on the name field: letters type, they do not steer.
  key(SDLK_w, false);
  click({1000, 670});
  // A is still down, so had D reached the controls as well, the horizontal axis would not stay at
  // a plain -1.
  key(SDLK_d, true);
  frames(1);
  EXPECT_EQ(window_->lastMissionControls().horizontal, -1.0f);  // A is still held, D went to the field
  ASSERT_NE(window_->pointers()->focused(), nullptr);
}

TEST_F(WindowGameTest, F11TogglesFullScreen) {
  frames(1);
  ASSERT_FALSE(window_->window().fullscreen());
  key(SDLK_F11, true);
  key(SDLK_F11, false);
  frames(1);
  EXPECT_TRUE(window_->window().fullscreen());
  // Sent without a key-up: the switch happens on the press, not on the release.
  key(SDLK_F11, true);
  frames(1);
  EXPECT_FALSE(window_->window().fullscreen());
}

TEST_F(WindowGameTest, OverlaysDrawOverEverythingAfterTheFrame) {
  int drawnAtFrame = -1;
  // The callback writes to a local by reference, so no frame may be drawn once this test's body
  // has ended.
  window_->addOverlay([&](Renderer2D& r) {
    drawnAtFrame = static_cast<int>(game_->engine().time().frameCount);
    r.fillRect({0, 0, 200, 200}, {1, 0, 1, 1});
  });
  frames(3);
  EXPECT_EQ(drawnAtFrame, 3);
  // The square ends at canvas 200, which is pixel 100: pixel 20 lies inside it, while pixel 300
  // must still show the sky.
  EXPECT_TRUE(near(rgba(frame(), 20, 20), {255, 0, 255, 255}, 1));  // over the title
  EXPECT_TRUE(near(rgba(frame(), 300, 20), bytes({0.40f, 0.62f, 0.90f, 1.0f}), 3));
}

TEST_F(WindowGameTest, EscapePressesAVisiblePauseButtonOnly) {
  frames(2);
  eng::GameObject* paused = game_->engine().findPath("Canvas/Paused");
  // Hidden first, so that Escape has no visible button to press and the Paused panel must stay
  // away.
  game_->engine().findPath("Canvas/Pause")->setActive(false);
  key(SDLK_ESCAPE, true);
  frames(1);
  EXPECT_FALSE(paused->activeInHierarchy());
  game_->engine().findPath("Canvas/Pause")->setActive(true);
  // Let go before it goes down again, so the second Escape arrives as a new press and not as a key
  // still held.
  key(SDLK_ESCAPE, false);
  key(SDLK_ESCAPE, true);
  frames(1);
  EXPECT_TRUE(paused->activeInHierarchy());
}

}  // namespace
}  // namespace render
