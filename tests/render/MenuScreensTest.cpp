// The menu scene's screens as a player sees them, in a 960x540 window (the
// size of the documentation's pictures), reached with the same script
// commands as headless runs and checked on their screenshots: the main menu
// with the soldier standing on the ground under the sky, the mission map with
// its locks and numbers, and the armory with the weapon on its stage, its
// name, price and rating bars. Each check fails on a blank or upside-down
// picture, a button missing from its place or drawn in another colour, a
// label's text missing from its rectangle, or a model not drawn.
//
// With COMMANDO_SCREENSHOT_DIR set, the checked pictures are kept there;
// docs/screenshots/ is made that way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"
#include "platform/core/Transform.h"
#include "render/Camera.h"
#include "render/PixelImage.h"
#include "scenes/MainBuild.h"

namespace render {
namespace {

using testing::around;
using testing::Box;
using testing::bytes;
using testing::closeTo;
using testing::differsFrom;
using testing::GameRun;
using testing::near;
using testing::rgba;
using testing::shareOf;

constexpr testing::Screen kScreen{960, 540};

GameRun runMenu(const std::string& name, const std::string& script) {
  return testing::runGame(name, script, "--save " + name + ".db", kScreen.width, kScreen.height);
}

Box canvasBox(float x, float y, float w, float h) { return kScreen.box(x, y, w, h); }

// The menu camera as the scene places it: at the origin, looking along +Z.
Camera menuCamera() {
  Camera c;
  c.verticalFovDegrees = 50.0f;
  c.nearClip = 0.1f;
  c.farClip = 100.0f;
  return c;
}

// The menu's place is grass under a blue sky (its terrain's, see places.json).
bool skyBlue(glm::ivec4 c) { return c.b > c.r + 30 && c.b > 120; }
bool grass(glm::ivec4 c) { return c.g > c.r + 20 && c.g > c.b + 20; }
bool darkPlate(glm::ivec4 c) { return std::max({c.r, c.g, c.b}) < 60; }

bool white(glm::ivec4 c) { return c.r > 215 && c.g > 215 && c.b > 215; }
bool gold(glm::ivec4 c) { return c.r > 200 && c.g > 150 && c.b < 120; }
// Metal: as much red as green and blue, unlike the green sky and ground.
bool neutralGrey(glm::ivec4 c) { return std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 8 && c.r > 25; }

struct ButtonPlace {
  const char* name;
  eng::ui::Rect rect;
  eng::ui::Color colour;
};

// A button is its own colour along its left edge, where no text reaches, and
// another colour just left of it: drawn at its place and not stretched
// beyond it.
void expectButton(const PixelImage& image, const ButtonPlace& b) {
  const glm::ivec4 colour = bytes(b.colour);
  const eng::ui::Rect& r = b.rect;
  EXPECT_GT(shareOf(image, canvasBox(r.x + 2, r.y + 6, 6, r.h - 12), closeTo(colour, 2)), 0.99) << b.name;
  EXPECT_LT(shareOf(image, canvasBox(r.x - 12, r.y + 6, 8, r.h - 12), closeTo(colour, 2)), 0.05) << b.name;
}

// The caption's letters inside its button, away from its edges.
void expectCaption(const PixelImage& image, const ButtonPlace& b) {
  const eng::ui::Rect& r = b.rect;
  EXPECT_GT(shareOf(image, canvasBox(r.x + r.w * 0.25f, r.y + r.h * 0.2f, r.w * 0.5f, r.h * 0.6f), white), 0.04)
      << b.name;
}

TEST(MenuScreens, MainMenuShowsTheSoldierOnTheGroundUnderTheSky) {
  GameRun run = runMenu("menu", R"(
frames 3
set gdpr int 1
restart
frames 3
expect-scene Main
expect-active Canvas/MainScreen/Player yes
set TotalCoins int 4321
frames 2
expect-text Canvas/Counters/Coins/Value 4321
screenshot menu.png
)");
  ASSERT_EQ(run.status, 0) << run.output;
  const PixelImage image = run.shot("menu.png");
  ASSERT_EQ(image.width, kScreen.width);
  ASSERT_EQ(image.height, kScreen.height);

  // The sky between the title and the buttons, the grass of the soldier's
  // place below, the dark counters bar at the top: a blank or upside-down
  // picture fails here.
  EXPECT_GT(shareOf(image, canvasBox(760, 66, 100, 60), skyBlue), 0.99);
  EXPECT_GT(shareOf(image, canvasBox(560, 560, 280, 60), grass), 0.95);
  EXPECT_GT(shareOf(image, canvasBox(1250, 0, 30, 64), darkPlate), 0.99);
  const glm::ivec4 bar = rgba(image, static_cast<int>(1260 * kScreen.scale()), 4);

  // The soldier where the menu camera sees him: his face below the helmet,
  // his body in front of the sky, his feet on the ground.
  const glm::vec3 feet(-1.4f, -0.9f, 5.0f);
  const glm::ivec2 face = kScreen.project(menuCamera(), feet + glm::vec3(0.0f, 1.63f, -0.14f));
  EXPECT_GT(shareOf(image, around(face, 2), [](glm::ivec4 c) { return c.r > 60 && c.r > c.g + 8 && c.g > c.b + 5; }),
            0.8);
  // His vest over his chest (tan), his trousers (olive) on his legs.
  const glm::ivec2 chest = kScreen.project(menuCamera(), feet + glm::vec3(-0.07f, 1.3f, -0.2f));
  EXPECT_GT(shareOf(image, around(chest, 3), [](glm::ivec4 c) { return c.r > c.b + 25 && c.g > c.b + 15; }), 0.8);
  const glm::ivec2 legs = kScreen.project(menuCamera(), feet + glm::vec3(0.0f, 0.55f, -0.16f));
  EXPECT_GT(shareOf(image, around(legs, 2), [](glm::ivec4 c) { return c.g > c.b + 8 && c.g < 120; }), 0.8);

  // The title's letters inside its rectangle, in gold.
  EXPECT_GT(shareOf(image, canvasBox(40, 90, 700, 80), gold), 0.08);
  const std::vector<ButtonPlace> buttons = {
      {"Play", {880, 150, 360, 84}, scenes::kButtonGreen},
      {"LuckyWheel", {880, 254, 360, 64}, scenes::kButtonOrange},
      {"Advert", {880, 334, 360, 64}, scenes::kButtonBlue},
      {"Profile", {880, 414, 360, 64}, scenes::kButtonGrey},
      {"Settings", {880, 494, 360, 64}, scenes::kButtonGrey},
      {"Privacy", {880, 574, 360, 64}, scenes::kButtonGrey},
      {"MoreGames", {40, 636, 240, 60}, scenes::kButtonBlue},
      {"Social", {300, 636, 240, 60}, scenes::kButtonBlue},
  };
  for (const ButtonPlace& b : buttons) {
    expectButton(image, b);
    expectCaption(image, b);
  }

  // Each counter's caption and value has its text in its rectangle, the gaps
  // between them stay empty, and "4321" reaches further right than "100" would.
  for (int i = 0; i < 5; ++i) {
    const float x = 20.0f + i * 250.0f;
    EXPECT_GT(shareOf(image, canvasBox(x, 8, 120, 48), differsFrom(bar, 40)), 0.02) << "caption " << i;
    EXPECT_GT(shareOf(image, canvasBox(x + 130, 8, 100, 48), differsFrom(bar, 40)), 0.02) << "value " << i;
    if (i < 4) {
      EXPECT_EQ(shareOf(image, canvasBox(x + 232, 4, 16, 56), differsFrom(bar, 40)), 0.0) << "gap " << i;
    }
  }
  const Box value = canvasBox(150, 8, 100, 48);
  int rightmost = 0;
  for (int y = value.y0; y < value.y1; ++y)
    for (int x = value.x0; x < value.x1; ++x)
      if (!near(rgba(image, x, y), bar, 60)) rightmost = std::max(rightmost, x);
  EXPECT_GT(rightmost, static_cast<int>((150 + 50) * kScreen.scale()));
  testing::keepScreenshot(run, "menu.png", "menu-main.png");
}

TEST(MenuScreens, FirstStartShowsTheConsentWhollyOverTheLanguagePanelThenTheLanguages) {
  GameRun run = runMenu("first-start", R"(
frames 3
expect-active Canvas/GdprSettings yes
expect-active Canvas/Languages yes
screenshot consent.png
click Canvas/GdprSettings/Accept
frames 2
screenshot languages.png
)");
  ASSERT_EQ(run.status, 0) << run.output;
  const PixelImage consent = run.shot("consent.png");
  const PixelImage languages = run.shot("languages.png");
  // The language buttons lie under the consent's middle: nothing of them shows through.
  const glm::ivec4 panel = bytes(scenes::kPanelBlue);
  EXPECT_GT(shareOf(consent, canvasBox(520, 330, 240, 40), closeTo(panel, 2)), 0.99);
  EXPECT_GT(shareOf(consent, canvasBox(520, 410, 240, 30), closeTo(panel, 2)), 0.99);
  // Once accepted, the language panel is there with its buttons.
  EXPECT_GT(shareOf(languages, canvasBox(520, 290, 240, 20), closeTo(bytes(scenes::kButtonBlue), 2)), 0.9);
  testing::keepScreenshot(run, "consent.png", "menu-first-start.png");
}

TEST(MenuScreens, SettingsControlsPageListsEveryActionWithItsKeys) {
  GameRun run = runMenu("settings-controls", R"(
set gdpr int 1
frames 3
click Canvas/MainScreen/Settings
click Canvas/SettingsScreen/Tabs/Controls
frames 2
expect-active Canvas/SettingsScreen/ControlsPage yes
expect-text Canvas/SettingsScreen/ControlsPage/fire/Text "Space / Left click"
expect-text Canvas/SettingsScreen/ControlsPage/forward/Text "W / Up"
expect-text Canvas/SettingsScreen/ControlsPage/pause/Text Esc
screenshot controls.png
)");
  ASSERT_EQ(run.status, 0) << run.output;
  const PixelImage image = run.shot("controls.png");
  // The dialog over the dimmed menu, its Controls tab marked, and the key
  // buttons of both columns at their places with their keys.
  const eng::ui::Rect frame{190, 60, 900, 600};
  EXPECT_GT(shareOf(image, canvasBox(frame.x + 10, frame.y + 300, 20, 100), closeTo(bytes(scenes::kPanelBlue), 2)), 0.99);
  EXPECT_GT(shareOf(image, canvasBox(frame.x + 30 + 4 * 168 + 6, frame.y + 84, 20, 10), closeTo(bytes(scenes::kButtonGreen), 2)),
            0.99);
  for (float column : {frame.x + 40 + 216, frame.x + 40 + 420 + 216}) {
    // The second row: "Move forward" on the left, "Use medkit" on the right.
    EXPECT_GT(shareOf(image, canvasBox(column + 4, frame.y + 194, 10, 28), closeTo(bytes(scenes::kButtonGrey), 2)), 0.99);
    EXPECT_GT(shareOf(image, canvasBox(column + 78, frame.y + 196, 40, 28), white), 0.01);
  }
  testing::keepScreenshot(run, "controls.png", "menu-settings-controls.png");
}

TEST(MenuScreens, MissionMapShowsNumbersOnOpenMissionsAndLocksOnTheRest) {
  GameRun run = runMenu("map", R"(
frames 3
set gdpr int 1
set UnlockedLevelNumber int 5
set LoadMissions int 1
restart
frames 3
expect-active Canvas/MissionsScreen yes
expect-active Canvas/MissionsScreen/Levels/5/Lock no
expect-active Canvas/MissionsScreen/Levels/6/Lock yes
screenshot map.png
)");
  ASSERT_EQ(run.status, 0) << run.output;
  const PixelImage image = run.shot("map.png");
  ASSERT_EQ(image.width, kScreen.width);

  // The map's own background between the missions and the buttons; the
  // title's letters in its rectangle.
  EXPECT_GT(shareOf(image, canvasBox(40, 470, 1200, 130), closeTo(bytes(scenes::kMapBackground), 2)), 0.99);
  EXPECT_GT(shareOf(image, canvasBox(40, 80, 960, 64), white), 0.04);

  // Eight missions a row, 128 wide, 150 apart, centred; the first row at 170.
  const glm::ivec4 frame = bytes({0.35f, 0.45f, 0.35f, 1.0f});
  const float left = (1280.0f - (150.0f * 8 - 22.0f)) / 2.0f;
  for (int n = 1; n <= 16; ++n) {
    const float x = left + 150.0f * static_cast<float>((n - 1) % 8);
    const float y = 170.0f + 150.0f * static_cast<float>((n - 1) / 8);
    EXPECT_GT(shareOf(image, canvasBox(x + 1, y + 48, 5, 40), closeTo(frame, 3)), 0.95) << "frame of " << n;
    const Box middle = canvasBox(x + 34, y + 40, 60, 60);
    const double dark = shareOf(image, middle, [](glm::ivec4 c) { return std::max({c.r, c.g, c.b}) < 40; });
    const double digits = shareOf(image, middle, white);
    if (n <= 5) {
      EXPECT_GT(digits, 0.02) << "number of " << n;
      EXPECT_EQ(dark, 0.0) << "lock over " << n;
    } else {
      EXPECT_EQ(digits, 0.0) << "number of " << n;
      EXPECT_GT(dark, 0.6) << "lock over " << n;
    }
  }
  const std::vector<ButtonPlace> buttons = {
      {"Back", {40, 620, 200, 64}, scenes::kButtonGrey},
      {"Briefing", {270, 620, 220, 64}, scenes::kButtonGreen},
      {"FreeCoins", {520, 620, 220, 64}, scenes::kButtonOrange},
      {"MoreGames", {800, 620, 210, 64}, scenes::kButtonBlue},
      {"RateUs", {1030, 620, 210, 64}, scenes::kButtonBlue},
  };
  for (const ButtonPlace& b : buttons) {
    expectButton(image, b);
    expectCaption(image, b);
  }
  testing::keepScreenshot(run, "map.png", "menu-map.png");
}

TEST(MenuScreens, ArmoryShowsTheWeaponOnItsStageWithNamePriceAndRatingBars) {
  GameRun run = runMenu("armory", R"(
frames 3
set gdpr int 1
restart
frames 3
click Canvas/MainScreen/Play
seconds 0.5
expect-active WeaponStage/Weapon0 yes
expect-text Canvas/WeaponsScreen/Info/Name "M4 Carbine"
expect-text Canvas/WeaponsScreen/Info/Price 3000
expect-text Canvas/WeaponsScreen/Info/Levels/Damage/Value "45 %"
expect-text Canvas/WeaponsScreen/Info/Levels/Accuracy/Value "65 %"
expect-text Canvas/WeaponsScreen/Info/Levels/Range/Value "50 %"
expect-text Canvas/WeaponsScreen/Info/Levels/FireRate/Value "70 %"
screenshot first.png
click Canvas/WeaponsScreen/Next
frames 2
expect-active WeaponStage/Weapon1 yes
expect-text Canvas/WeaponsScreen/Info/Name "AK Rifle"
expect-text Canvas/WeaponsScreen/Info/Levels/Damage/Value "50 %"
expect-text Canvas/WeaponsScreen/Info/Levels/Accuracy/Value "52 %"
expect-text Canvas/WeaponsScreen/Info/Levels/Range/Value "55 %"
expect-text Canvas/WeaponsScreen/Info/Levels/FireRate/Value "72 %"
screenshot second.png
)");
  ASSERT_EQ(run.status, 0) << run.output;
  struct Shown {
    const char* shot;
    int ratings[4];  // as the script found them in the labels
  };
  const Shown shown[] = {{"first.png", {45, 65, 50, 70}}, {"second.png", {50, 52, 55, 72}}};
  const glm::ivec4 green = bytes(scenes::kButtonGreen);
  const glm::ivec4 track = bytes({0.2f, 0.2f, 0.2f, 1.0f});
  const glm::ivec2 stage = kScreen.project(menuCamera(), {0.9f, -0.1f, 3.0f});
  std::vector<PixelImage> images;
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.shot);
    const PixelImage image = run.shot(s.shot);
    ASSERT_EQ(image.width, kScreen.width);

    // The weapon's dark metal round the stage's centre, in front of the place.
    EXPECT_GT(shareOf(image, around(stage, 30), [](glm::ivec4 c) { return neutralGrey(c) && c.r < 110; }), 0.15);

    // The name in white and the price in gold, inside their rectangles.
    EXPECT_GT(shareOf(image, canvasBox(50, 144, 400, 56), white), 0.02);
    EXPECT_GT(shareOf(image, canvasBox(210, 206, 240, 44), gold), 0.015);

    // Each bar is a plain fill from its left end to its rating, then the
    // track: where the green ends along the bar's middle row says the rating.
    for (int k = 0; k < 4; ++k) {
      const float x = 190.0f;
      const float y = 282.0f + 54.0f * static_cast<float>(k);
      const float end = x + 170.0f * static_cast<float>(s.ratings[k]) / 100.0f;
      EXPECT_GT(shareOf(image, canvasBox(x + 2, y + 3, end - x - 4, 14), closeTo(green, 2)), 0.99) << "bar " << k;
      EXPECT_GT(shareOf(image, canvasBox(end + 2, y + 3, x + 170 - end - 4, 14), closeTo(track, 2)), 0.99)
          << "bar " << k;
      const Box row = canvasBox(x, y + 10, 170, 1);
      int lastGreen = -1;
      for (int px = row.x0; px < row.x1; ++px)
        if (near(rgba(image, px, row.y0), green, 20)) lastGreen = px;
      EXPECT_NEAR(lastGreen, end * kScreen.scale(), 2.0) << "bar " << k;
    }
    const std::vector<ButtonPlace> buttons = {
        {"Previous", {500, 300, 80, 100}, scenes::kButtonGrey},
        {"Next", {1170, 300, 80, 100}, scenes::kButtonGrey},
        {"Buy", {820, 610, 220, 76}, scenes::kButtonOrange},
        {"Back", {1050, 610, 210, 76}, scenes::kButtonGreen},
    };
    for (const ButtonPlace& b : buttons) expectButton(image, b);
    // A first-time player is told where the missions are, above the way there.
    EXPECT_GT(shareOf(image, canvasBox(760, 552, 500, 32), gold), 0.02);
    expectCaption(image, buttons[2]);
    expectCaption(image, buttons[3]);
    images.push_back(image);
  }
  // Next put another weapon on the stage: the picture around it changed.
  const Box model = canvasBox(640, 280, 500, 200);
  int changed = 0;
  for (int y = model.y0; y < model.y1; ++y)
    for (int x = model.x0; x < model.x1; ++x) changed += near(rgba(images[0], x, y), rgba(images[1], x, y), 6) ? 0 : 1;
  EXPECT_GT(changed, 300);
  testing::keepScreenshot(run, "first.png", "menu-armory.png");
}

}  // namespace
}  // namespace render
