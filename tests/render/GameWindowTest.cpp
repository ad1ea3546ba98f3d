// The real game in its window on the offscreen driver, driven by scripts in
// the same language as headless runs, checked on its screenshots: the
// renderer's test card, clicks, keys and typing going the way a player's do,
// and the window's command-line options. The menu's screens have tests of
// their own (MenuScreensTest.cpp).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GameRun.h"
#include "platform/core/Transform.h"
#include "render/Camera.h"
#include "render/PixelImage.h"
#include "render/ViewTarget.h"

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

constexpr int kW = 640;
constexpr int kH = 360;
constexpr testing::Screen kScreen{kW, kH};
constexpr float kScale = kW / 1280.0f;  // reference canvas to window pixels

GameRun runGame(const std::string& name, const std::string& script, const std::string& args,
                const std::string& env = "SDL_AUDIODRIVER=dummy") {
  return testing::runGame(name, script, args, kW, kH, env);
}

Box onScreen(float x, float y, float w, float h) { return kScreen.box(x, y, w, h); }

// One line "frame median X ms, p95 Y ms; baseline median Z ms; ratio R" with
// R = X / Z (the figures as printed, to their rounding).
void expectOneBenchLine(const std::string& output) {
  const std::regex line(R"(frame median ([0-9.]+) ms, p95 ([0-9.]+) ms; baseline median ([0-9.]+) ms; ratio ([0-9.]+)\n)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(output, m, line)) << output;
  const double median = std::stod(m[1]), p95 = std::stod(m[2]), baseline = std::stod(m[3]), ratio = std::stod(m[4]);
  EXPECT_GT(median, 0.0);
  EXPECT_GE(p95, median);
  EXPECT_GT(baseline, 0.0);
  EXPECT_NEAR(ratio, median / baseline, 0.05 * ratio + 0.01);
  EXPECT_EQ(output.find("frame median", static_cast<std::size_t>(m.position(0)) + 1), std::string::npos) << output;
}

// Where a world point of the test card lands in the 640x360 window, from the
// card's own camera (position, pitch, field of view) and nothing of the game's drawing.
glm::ivec2 cardPixel(glm::vec3 world) {
  Camera cam;
  cam.position = {0.0f, 1.6f, -4.0f};
  cam.rotation = eng::eulerToQuat({8.0f, 0.0f, 0.0f});
  cam.verticalFovDegrees = 60.0f;
  cam.farClip = 60.0f;
  return kScreen.project(cam, world);
}

TEST(GameWindow, TestCardDrawsSkyGroundShapesFogAndInterface) {
  GameRun run = runGame("card", "frames 3\nexpect-scene RenderTest\nscreenshot card.png\n", "--start-scene RenderTest");
  ASSERT_EQ(run.status, 0) << run.output;
  const PixelImage image = run.shot("card.png");
  ASSERT_EQ(image.width, kW);

  const glm::ivec4 sky = bytes({0.40f, 0.62f, 0.90f, 1.0f});
  const glm::ivec4 fog = bytes({0.75f, 0.78f, 0.80f, 1.0f});
  // Sky above, ground below (snow flakes may cover a little of either).
  EXPECT_GT(shareOf(image, {200, 40, 440, 70}, closeTo(sky, 3)), 0.85);
  EXPECT_GT(shareOf(image, {280, 320, 360, 356}, [](glm::ivec4 c) { return c.g > c.r + 30 && c.g > c.b + 30; }),
            0.9);

  // The red box straight ahead, its lit face toward the camera.
  EXPECT_GT(shareOf(image, around(cardPixel({0.0f, 0.5f, 1.5f}), 6),
                    [](glm::ivec4 c) { return c.r > 140 && c.g < 50 && c.b < 50; }),
            0.95);
  // A white box near the camera stays a neutral grey under the side light
  // on its front face (ambient 0.35 + 0.4 of the light); one as white far
  // away is all fog.
  EXPECT_GT(shareOf(image, around(cardPixel({-1.6f, 0.35f, 0.15f}), 3), closeTo(glm::ivec4(191, 191, 191, 255), 6)),
            0.95);
  EXPECT_GT(shareOf(image, around(cardPixel({4.0f, 4.0f, 39.0f}), 4), closeTo(fog, 4)), 0.9);

  // The button in its colour at its place, its label inside it.
  const glm::ivec4 red = bytes({0.85f, 0.20f, 0.20f, 1.0f});
  EXPECT_EQ(shareOf(image, onScreen(44, 604, 40, 80), closeTo(red, 2)), 1.0);
  EXPECT_EQ(shareOf(image, onScreen(256, 604, 40, 80), closeTo(red, 2)), 1.0);
  EXPECT_GT(shareOf(image, onScreen(90, 620, 160, 48), differsFrom(red, 60)), 0.05);
  // The title's white letters on the sky.
  EXPECT_GT(shareOf(image, onScreen(24, 16, 340, 56), [](glm::ivec4 c) { return c.r > 235 && c.g > 235 && c.b > 235; }),
            0.08);
  // The slider's handle half way along, the toggle's check, the coin icon.
  EXPECT_GT(shareOf(image, around({static_cast<int>((860 + 180) * kScale), static_cast<int>(540 * kScale)}, 2),
                    [](glm::ivec4 c) { return c.r > 220 && c.g > 220 && c.b > 220; }),
            0.95);
  EXPECT_GT(shareOf(image, onScreen(876, 596, 16, 16), closeTo(bytes({0.15f, 0.55f, 0.22f, 1.0f}), 4)), 0.9);
  EXPECT_GT(shareOf(image, onScreen(1176, 36, 40, 40), [](glm::ivec4 c) { return c.r > 190 && c.g > 120 && c.b < 90; }),
            0.9);
}

TEST(GameWindow, ARenderScaleDrawsTheViewSmallerAndTheInterfaceAsSharp) {
  const std::string script = "frames 3\nscreenshot card.png\n";
  GameRun full = runGame("scale-full", script, "--start-scene RenderTest");
  GameRun half = runGame("scale-half", script, "--start-scene RenderTest --render-scale 0.5");
  ASSERT_EQ(full.status, 0) << full.output;
  ASSERT_EQ(half.status, 0) << half.output;
  EXPECT_NE(half.output.find("3D view drawn at 50% of the window's size"), std::string::npos) << half.output;
  const PixelImage a = full.shot("card.png");
  const PixelImage b = half.shot("card.png");
  ASSERT_EQ(b.width, a.width);
  ASSERT_EQ(b.height, a.height);
  // The opaque "Press me" button with its label, pixel for pixel.
  int different = 0;
  for (int y = static_cast<int>(600 * kScale); y < static_cast<int>(688 * kScale); ++y) {
    for (int x = static_cast<int>(40 * kScale); x < static_cast<int>(300 * kScale); ++x) {
      different += rgba(a, x, y) != rgba(b, x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(different, 0);
  // The view is left out under the button only: a pixel round it shows the
  // ground, not the sky the view's unshaded pixels keep.
  auto ground = [](glm::ivec4 c) { return c.g > c.r + 40 && c.g > c.b + 40; };
  for (int x = 19; x <= 150; ++x) {
    EXPECT_TRUE(ground(rgba(b, x, 299))) << x;
    EXPECT_TRUE(ground(rgba(b, x, 344))) << x;
  }
  for (int y = 299; y <= 344; ++y) {
    EXPECT_TRUE(ground(rgba(b, 19, y))) << y;
    EXPECT_TRUE(ground(rgba(b, 150, y))) << y;
  }
  // The same view, scaled up: the red box where it was, in blocks.
  auto red = [](glm::ivec4 c) { return c.r > 140 && c.g < 50 && c.b < 50; };
  EXPECT_GT(shareOf(b, around(cardPixel({0.0f, 0.5f, 1.5f}), 6), red), 0.95);
  int changed = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) changed += rgba(a, x, y) != rgba(b, x, y) ? 1 : 0;
  EXPECT_GT(changed, kW * kH / 100);
}

TEST(GameWindow, TheDefaultRenderScaleIsHalfOnASoftwareRendererAndFullOnAGpu) {
  for (const auto& [name, scale] : std::vector<std::pair<std::string, float>>{
           {"llvmpipe (LLVM 15.0.6, 256 bits)", 0.5f},
           {"softpipe", 0.5f},
           {"Google SwiftShader", 0.5f},
           {"Apple Software Renderer", 0.5f},
           {"GDI Generic", 0.5f},
           {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 1.0f},
           {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 1.0f},
           {"", 1.0f}})
    EXPECT_EQ(defaultRenderScale(name), scale) << name;
}

TEST(GameWindow, PointerClickAtAButtonsScreenPositionPressesIt) {
  // The "Press me" button is at (40, 600, 260, 88) on the reference canvas:
  // (85, 322) is its centre in the half-size window; the disabled button
  // above it is at (85, 270).
  GameRun run = runGame("click", R"(
frames 2
expect-active Canvas/Pressed no
pointer down 85 270
pointer up 85 270
frames 1
expect-active Canvas/Pressed no
pointer move 85 322
frames 1
pointer down 85 322
frames 1
screenshot pressing.png
expect-active Canvas/Pressed no
pointer up 85 322
frames 1
expect-active Canvas/Pressed yes
window-key Escape
frames 1
expect-active Canvas/Paused yes
pointer down 520 335
pointer up 520 335
frames 1
window-text "! Zoë"
window-key Backspace
window-key Return
frames 1
expect-text Canvas/Name/Text "Commando! Zo"
touch 4 down 440 268
frames 1
touch 4 move 600 268
frames 1
touch 4 up 600 268
frames 1
screenshot after.png
restart
frames 2
expect-active Canvas/Pressed no
pointer down 85 322
pointer up 85 322
frames 1
expect-active Canvas/Pressed yes
)", "--start-scene RenderTest");
  ASSERT_EQ(run.status, 0) << run.output;
  // While held, the button shows its pressed colour (0.78 of its own).
  const PixelImage pressing = run.shot("pressing.png");
  EXPECT_EQ(shareOf(pressing, onScreen(44, 604, 40, 80), closeTo(bytes(Colour(0.85f, 0.20f, 0.20f, 1) * 0.78f), 2)),
            1.0);
  // The finger dragged the slider's handle to the right end of the drag.
  const PixelImage after = run.shot("after.png");
  auto white = [](glm::ivec4 c) { return c.r > 220 && c.g > 220 && c.b > 220; };
  EXPECT_GT(shareOf(after, around({599, 270}, 2), white), 0.95);
  EXPECT_LT(shareOf(after, around({520, 270}, 2), white), 0.05);
}

TEST(GameWindow, ScriptFailuresAndUnknownWindowCommandsExitAsHeadlessRunsDo) {
  GameRun failing = runGame("fail", "frames 1\nexpect-active Canvas/Pressed yes\n", "--start-scene RenderTest");
  EXPECT_EQ(failing.status, 1) << failing.output;
  EXPECT_NE(failing.output.find("script:2: expected Canvas/Pressed active"), std::string::npos) << failing.output;
  GameRun bad = runGame("bad", "pointer sideways 1 2\n", "");
  EXPECT_EQ(bad.status, 2) << bad.output;
  EXPECT_NE(bad.output.find("script:1: expected down|move|up"), std::string::npos) << bad.output;
}

TEST(GameWindow, FramesScreenshotAndBenchOptions) {
  GameRun shot = runGame("frames", "", "--frames 4 --screenshot shot.png");
  EXPECT_EQ(shot.status, 0) << shot.output;
  EXPECT_EQ(shot.shot("shot.png").width, kW);
  EXPECT_NE(shot.output.find("Video driver: " + testing::testDriver()), std::string::npos) << shot.output;

  GameRun bench = runGame("bench", "", "--bench-frames 5 --start-scene RenderTest");
  EXPECT_EQ(bench.status, 0) << bench.output;
  expectOneBenchLine(bench.output);

  // With a script the frames measured are those after its last line, and
  // the screenshot is still the last frame drawn.
  GameRun scripted = runGame("bench-script", "frames 2\nexpect-scene RenderTest\n",
                             "--start-scene RenderTest --bench-frames 5 --screenshot shot.png");
  EXPECT_EQ(scripted.status, 0) << scripted.output;
  expectOneBenchLine(scripted.output);
  EXPECT_GT(shareOf(scripted.shot("shot.png"), onScreen(0, 0, 1280, 720), differsFrom({0, 0, 0, 255}, 8)), 0.5);
  // A script that fails measures nothing.
  GameRun failed = runGame("bench-fail", "expect-scene Nowhere\n", "--start-scene RenderTest --bench-frames 5");
  EXPECT_EQ(failed.status, 1) << failed.output;
  EXPECT_EQ(failed.output.find("frame median"), std::string::npos) << failed.output;
}

TEST(GameWindow, NoSoundDeviceIsOneLogLineAndNothingElse) {
  GameRun run = runGame("silent", "", "--frames 3", "SDL_AUDIODRIVER=no-such-driver");
  EXPECT_EQ(run.status, 0) << run.output;
  std::istringstream lines(run.output);
  std::vector<std::string> sound;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("ound") != std::string::npos || line.find("ALSA") != std::string::npos ||
        line.find("udio") != std::string::npos) {
      sound.push_back(line);
    }
  }
  ASSERT_EQ(sound.size(), 1u) << run.output;
  EXPECT_EQ(sound[0].rfind("No sound: ", 0), 0u) << sound[0];

  GameRun dummy = runGame("dummy", "", "--frames 3");
  EXPECT_NE(dummy.output.find("Sound driver: dummy"), std::string::npos) << dummy.output;
}

// What scripts/run shows without a display: the bot plays the first mission
// in the window and keeps a picture of each screen with a summary.
TEST(GameWindow, TheBotInTheWindowKeepsAPictureOfEachScreenAndASummary) {
  GameRun run = runGame("tour", "", "--autoplay --missions 1 --seed 5 --screenshot-dir shots");
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(run.dir / "shots" / "summary.txt");
  std::stringstream summary;
  summary << in.rdbuf();
  EXPECT_NE(summary.str().find("Autoplay mission 1 won"), std::string::npos) << summary.str();
  for (const char* screen : {"01-first-start.png", "armory.png", "map.png", "briefing.png", "mission-play.png",
                             "mission-complete.png"}) {
    EXPECT_NE(summary.str().find(screen), std::string::npos) << screen << " in\n" << summary.str();
  }
  // Each picture named is there, a frame of the window.
  std::istringstream lines(summary.str());
  int pictures = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.ends_with(".png")) continue;
    const PixelImage image = run.shot("shots/" + line.substr(line.find_first_not_of(' ')));
    EXPECT_EQ(image.width, kW) << line;
    ++pictures;
  }
  EXPECT_GE(pictures, 10);
}

}  // namespace
}  // namespace render
