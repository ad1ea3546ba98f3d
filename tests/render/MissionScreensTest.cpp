// The mission scene as a player sees it, in a 960x540 window, driven by the
// headless script language and checked on its screenshots: a mission in play
// (sky, ground, the mission's fog on the far ground, the enemies in view, the
// on-screen controls, read-outs, minimap and the frame-rate label of the
// immediate-mode pass) and the mission-complete screen over the darkened
// view. Where a world point lands comes from the window's print-screen
// command; what is there is read from the picture.
//
// With COMMANDO_SCREENSHOT_DIR set, the checked pictures are kept there;
// docs/screenshots/ is made that way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>

#include "GameRun.h"
#include "render/PixelImage.h"
#include "scenes/Build.h"

namespace render {
namespace {

using testing::around;
using testing::Box;
using testing::bytes;
using testing::closeTo;
using testing::GameRun;
using testing::near;
using testing::rgba;
using testing::shareOf;

constexpr testing::Screen kScreen{960, 540};

// The sky of a place (its terrain's in looks.json) is blue overhead; the
// fog of mission 7's grass, and the colour of the FIRE button.
bool skyBlue(glm::ivec4 c) { return c.b > c.r + 20 && c.b > 140; }
const Colour kGrassFog{0.73f, 0.81f, 0.88f, 1.0f};
float apart(glm::ivec4 a, glm::vec3 b) { return glm::length(glm::vec3(a) / 255.0f - b); }

Box canvasBox(float x, float y, float w, float h) { return kScreen.box(x, y, w, h); }

// What print-screen said about each thing it was asked about.
struct Seen {
  bool inView = false;
  glm::ivec2 at{0};
  float metres = 0.0f;
};

std::map<std::string, Seen> seenIn(const std::string& output) {
  std::map<std::string, Seen> out;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    const std::string what = line.substr(0, colon);
    const std::string rest = line.substr(colon + 2);
    Seen s;
    if (rest == "out of view") {
      out[what] = s;
      continue;
    }
    if (std::sscanf(rest.c_str(), "at %d %d, %f m away", &s.at.x, &s.at.y, &s.metres) != 3) continue;
    s.inView = true;
    out[what] = s;
  }
  return out;
}

bool white(glm::ivec4 c) { return c.r > 215 && c.g > 215 && c.b > 215; }
bool gold(glm::ivec4 c) { return c.r > 200 && c.g > 150 && c.b < 120; }

// The reference rectangles of the mission's controls and read-outs: an
// enemy seen through one of them is not checked against the picture after
// the controls went away.
const std::vector<eng::ui::Rect> kControls = {
    {60, 440, 220, 220},  {1100, 480, 150, 150}, {1120, 360, 120, 90}, {960, 580, 120, 64}, {960, 650, 120, 56},
    {1150, 200, 100, 100}, {1150, 90, 100, 100},  {1200, 16, 64, 64},   {16, 16, 180, 180}, {20, 650, 460, 60},
};

bool underAControl(glm::ivec2 px) {
  const glm::vec2 p = glm::vec2(px) / kScreen.scale();
  for (const eng::ui::Rect& r : kControls)
    if (r.contains(p)) return true;
  return false;
}

TEST(MissionScreens, MissionInPlayDrawsSkyGroundFogEnemiesAndControls) {
  // Mission 7: open ground far ahead, nine enemies, the green sky.
  const int enemies = 9;
  std::string script = R"(
frames 3
set gdpr int 1
set LevelNumber int 7
load-scene Gameplay
seconds 3
click label:SKIP
seconds 3
god on
expect-active ControlCanvas yes
)";
  for (int n = 1; n <= enemies; ++n) script += "print-screen Level_7/Enemies/Enemy_" + std::to_string(n) + "/Body\n";
  const int distances[] = {10, 30, 60, 250};
  // A little to the side of the view's middle, clear of the crosshair.
  for (int d : distances) script += "print-screen Player -3 0 " + std::to_string(d) + "\n";
  script += "screenshot play.png\nkill " + std::to_string(enemies) + "\nseconds 1\nscreenshot fallen.png\n";
  GameRun run = testing::runGame("mission-play", script, "--seed 7", kScreen.width, kScreen.height);
  ASSERT_EQ(run.status, 0) << run.output;
  const PixelImage play = run.shot("play.png");
  const PixelImage fallen = run.shot("fallen.png");
  ASSERT_EQ(play.width, kScreen.width);
  const std::map<std::string, Seen> seen = seenIn(run.output);

  // The sky above, the ground below: a blank or upside-down picture fails here.
  EXPECT_GT(shareOf(play, canvasBox(300, 70, 500, 90), skyBlue), 0.9);
  // The mission's timer, on one line on its plate at the top.
  EXPECT_GT(shareOf(play, canvasBox(400, 14, 480, 40), gold), 0.05);

  // The ground ahead on the left (clear of the weapon in hand): grass near
  // by, and what stands far off (the bounds, the land beyond) nearer the
  // mission's fog in colour.
  std::vector<Seen> ground;
  for (int d : distances) {
    const auto it = seen.find("Player -3 0 " + std::to_string(d));
    ASSERT_NE(it, seen.end()) << run.output;
    ASSERT_TRUE(it->second.inView) << d;
    ground.push_back(it->second);
  }
  const glm::ivec4 near10 = rgba(play, ground[0].at.x, ground[0].at.y);
  for (std::size_t i = 0; i < 3; ++i) {
    const glm::ivec4 c = rgba(play, ground[i].at.x, ground[i].at.y);
    EXPECT_GT(c.g, c.r + 15) << distances[i] << " m: " << glm::to_string(c);
    EXPECT_GT(c.g, c.b + 30) << distances[i] << " m: " << glm::to_string(c);
  }
  const glm::ivec4 far = rgba(play, ground.back().at.x, ground.back().at.y);
  EXPECT_LT(apart(far, glm::vec3(kGrassFog)), apart(near10, glm::vec3(kGrassFog)) * 0.85f)
      << "no fog on the far land: " << glm::to_string(far);

  // Each enemy in view stands where the camera sees it: its body's pixel
  // changes once it has fallen (a second later). One behind a building does not, so most of
  // those in view must.
  int inView = 0;
  int drawn = 0;
  for (int n = 1; n <= enemies; ++n) {
    const auto it = seen.find("Level_7/Enemies/Enemy_" + std::to_string(n) + "/Body");
    ASSERT_NE(it, seen.end()) << run.output;
    if (!it->second.inView || underAControl(it->second.at)) continue;
    ++inView;
    const glm::ivec2 p = it->second.at;
    drawn += near(rgba(play, p.x, p.y), rgba(fallen, p.x, p.y), 12) ? 0 : 1;
  }
  EXPECT_GE(inView, 4);
  EXPECT_GE(drawn * 3, inView * 2) << drawn << " of " << inView << " enemies in view drawn";

  // The controls over the near ground, see-through: FIRE red, the stick's
  // base a dark plate with the grass showing through a little.
  EXPECT_GT(shareOf(play, canvasBox(1205, 490, 35, 30), [](glm::ivec4 c) { return c.r > c.g + 60 && c.r > 120; }), 0.95);
  EXPECT_GT(shareOf(play, canvasBox(66, 600, 30, 50),
                    [](glm::ivec4 c) { return std::max({c.r, c.g, c.b}) < 75 && c.g >= c.r; }),
            0.95);
  // The pause button, opaque, at the top right.
  EXPECT_GT(shareOf(play, canvasBox(1204, 20, 14, 56), closeTo(bytes(scenes::kButtonGrey), 2)), 0.99);
  // Read-outs: the health in white, and the frame-rate label of the
  // immediate-mode pass in dark blue along the top-left edge.
  EXPECT_GT(shareOf(play, canvasBox(70, 656, 100, 50), white), 0.04);
  EXPECT_GT(shareOf(play, {0, 0, 160, 10}, [](glm::ivec4 c) { return c.b > c.r + 40 && c.b > c.g + 40; }), 0.05);
  // The minimap: the sky darkened behind it, red enemy blips and the
  // player's green mark in its middle.
  const Box minimap = canvasBox(16, 16, 180, 180);
  EXPECT_GT(shareOf(play, minimap, [](glm::ivec4 c) { return c.b > c.r + 10 && c.b < 200; }), 0.6);
  EXPECT_GT(shareOf(play, minimap, [](glm::ivec4 c) { return c.r > 200 && c.g < 60 && c.b < 60; }), 0.003);
  EXPECT_GT(shareOf(play, canvasBox(16 + 87, 16 + 87, 6, 6), [](glm::ivec4 c) { return c.g > 200 && c.r < 90; }), 0.9);
  testing::keepScreenshot(run, "play.png", "mission-play.png");
}

// Runs a mission script in the 960x540 window (seed 7) and returns the
// screenshot it took as `shot`; the run stays in `run` for its output.
PixelImage missionShot(GameRun& run, const std::string& name, const std::string& script, const std::string& shot) {
  run = testing::runGame(name, script, "--seed 7", kScreen.width, kScreen.height);
  EXPECT_EQ(run.status, 0) << run.output;
  PixelImage image = run.shot(shot);
  EXPECT_EQ(image.width, kScreen.width);
  return image;
}

TEST(MissionScreens, CompleteScreenShowsTheScoreAndItsButtonsOverTheDarkenedView) {
  GameRun run;
  const PixelImage image = missionShot(run, "mission-complete", R"(
frames 3
set gdpr int 1
# Template 0 plays mission 1 with the plain starter: no scripted intro; an
# even number would offer the rating dialog over the screen.
set LevelNumber int 0
set RateDisp int 1
load-scene Gameplay
frames 150
screenshot snow.png
god on
kill 5
seconds 1.5
expect-active MissionCanvas/CompletePanel yes
expect-active ControlCanvas no
expect-text MissionCanvas/CompletePanel/TotalKills 5
screenshot complete.png
)",
                                         "complete.png");
  // Over the snow the controls' captions read from end to end: CROUCH's
  // right half is as lettered as its left one.
  const PixelImage snow = run.shot("snow.png");
  const double left = shareOf(snow, canvasBox(975, 596, 45, 32), white);
  const double right = shareOf(snow, canvasBox(1020, 596, 45, 32), white);
  EXPECT_GT(left, 0.05);
  EXPECT_GT(right, left * 0.5) << "the caption fades out over the snow";
  EXPECT_LT(shareOf(snow, canvasBox(966, 632, 108, 8), white), 0.05) << "the button is no lighter than its caption";
  // The first mission's first play: the how-to-play line at the top, and
  // the keys beside the buttons in gold.
  EXPECT_GT(shareOf(snow, canvasBox(230, 100, 780, 34), gold), 0.02);
  EXPECT_GT(shareOf(snow, canvasBox(1100, 452, 150, 26), gold), 0.015) << "Space beside FIRE";
  testing::keepScreenshot(run, "snow.png", "mission-first-play.png");
  ASSERT_EQ(image.width, kScreen.width);

  // The view behind is darkened: the snow field's blue sky at the top left
  // is seen through the 55% shade (snow flakes aside).
  EXPECT_GT(shareOf(image, canvasBox(220, 40, 100, 120),
                    [](glm::ivec4 c) { return c.b > c.r + 8 && std::max({c.r, c.g, c.b}) < 125; }),
            0.9);
  // The frame: the dark panel over the shade, between the score and the buttons.
  const glm::ivec4 frame = bytes(Colour(glm::vec3(scenes::kPanelDark), 1.0f));
  EXPECT_GT(shareOf(image, canvasBox(350, 476, 580, 20), closeTo(frame, 6)), 0.95);
  // The title in white, the kills in gold, each inside its rectangle.
  EXPECT_GT(shareOf(image, canvasBox(340, 110, 600, 60), white), 0.04);
  EXPECT_GT(shareOf(image, canvasBox(720, 200, 160, 48), gold), 0.01);
  EXPECT_GT(shareOf(image, canvasBox(400, 200, 300, 48), white), 0.02);
  // The buttons in their colour at their places, with their captions; the
  // on-screen controls are gone.
  struct Place {
    const char* name;
    eng::ui::Rect r;
  };
  const Place buttons[] = {{"Next", {360, 500, 180, 64}},   {"Armory", {550, 500, 180, 64}},
                           {"Restart", {740, 500, 180, 64}}, {"Ad", {360, 570, 270, 64}},
                           {"More", {650, 570, 270, 64}}};
  for (const Place& b : buttons) {
    // Along its top edge, above the caption (which fills "Next Mission" from side to side).
    EXPECT_GT(shareOf(image, canvasBox(b.r.x + 3, b.r.y + 3, b.r.w - 6, 10), closeTo(bytes(scenes::kButtonGreen), 2)),
              0.99)
        << b.name;
    // Not beyond its edge (above the first row, below the second).
    const float outside = b.r.y < 550 ? b.r.y - 10 : b.r.y + b.r.h + 4;
    EXPECT_LT(shareOf(image, canvasBox(b.r.x + 3, outside, b.r.w - 6, 6), closeTo(bytes(scenes::kButtonGreen), 2)),
              0.05)
        << b.name;
    EXPECT_GT(shareOf(image, canvasBox(b.r.x + b.r.w * 0.2f, b.r.y + 16, b.r.w * 0.6f, 32), white), 0.04) << b.name;
  }
  // FIRE is gone: nothing red where it stood.
  EXPECT_EQ(shareOf(image, canvasBox(1110, 490, 130, 130), [](glm::ivec4 c) { return c.r > c.g + 60; }), 0.0);
  testing::keepScreenshot(run, "complete.png", "mission-complete.png");
}

// The pause panel over the intro's fade: paused right after Skip, while the
// fade-in is still nearly black (and, game time stopped, stays so), the
// panel's Resume button shows in its own green; it used to be drawn under
// the fade, a black screen with a barely visible menu.
TEST(MissionScreens, PausePanelIsReadableOverTheIntrosFade) {
  GameRun run;
  const PixelImage image = missionShot(run, "pause-over-fade", R"(
frames 3
set gdpr int 1
set LevelNumber int 1
load-scene Gameplay
# After the intro's own fade-in is over, so that Skip's fade-in starts black.
seconds 2
expect-active Level_1/IntroCanvas/FadeIn no
click label:SKIP
frames 2
expect-active Level_1/IntroCanvas/FadeIn yes
click FpsCanvas/Pause/PauseButton
frames 2
expect-active Level_1/IntroCanvas/FadeIn yes
screenshot paused.png
)",
                                         "paused.png");
  ASSERT_EQ(image.width, kScreen.width);
  // Resume at (550, 220, 180, 64): along its top edge, above its caption.
  EXPECT_GT(shareOf(image, canvasBox(553, 223, 174, 10), closeTo(bytes(scenes::kButtonGreen), 2)), 0.99);
  EXPECT_GT(shareOf(image, canvasBox(340 + 110, 110, 600 - 220, 60), white), 0.04);  // the title
}

}  // namespace
}  // namespace render
