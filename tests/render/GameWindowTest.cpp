// The real game in its window on the offscreen driver, driven by scripts in
// the same language as headless runs, checked on its screenshots: the menu
// scene, the renderer's test card, clicks, keys and typing going the way a
// player's do, and the window's command-line options.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "OffscreenFixture.h"
#include "platform/core/Transform.h"
#include "render/Camera.h"
#include "render/PixelImage.h"

namespace render {
namespace {

namespace fs = std::filesystem;
using testing::bytes;
using testing::near;
using testing::rgba;

constexpr int kW = 640;
constexpr int kH = 360;
constexpr float kScale = kW / 1280.0f;  // reference canvas to window pixels

struct GameRun {
  int status = -1;
  std::string output;
  fs::path dir;
  PixelImage shot(const std::string& name) const {
    PixelImage image;
    std::string error;
    EXPECT_TRUE(readPng((dir / name).string(), image, error)) << error << "\n" << output;
    return image;
  }
};

// Runs the game in a 640x360 window on a save and log folder of its own.
GameRun runGame(const std::string& name, const std::string& script, const std::string& args,
            const std::string& env = "SDL_AUDIODRIVER=dummy") {
  GameRun run;
  run.dir = fs::temp_directory_path() / ("commando-window-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(run.dir);
  fs::create_directories(run.dir);
  if (!script.empty()) std::ofstream(run.dir / "test.script") << script;
  const std::string d = run.dir.string();
  std::string command = "cd '" + d + "' && XDG_STATE_HOME='" + d + "/state' XDG_DATA_HOME='" + d +
                        "/data' SDL_VIDEODRIVER=" + testing::testDriver() + " " + env + " '" + COMMANDO_BINARY +
                        "' --save :memory: --window 640x360 " + (script.empty() ? "" : "--script test.script ") +
                        args + " > out.txt 2>&1";
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(run.dir / "out.txt");
  std::stringstream buf;
  buf << in.rdbuf();
  run.output = buf.str();
  return run;
}

// Window pixels of a reference-canvas rectangle (x, y, w, h).
struct Box {
  int x0, y0, x1, y1;
};
Box onScreen(float x, float y, float w, float h) {
  return {static_cast<int>(x * kScale), static_cast<int>(y * kScale), static_cast<int>((x + w) * kScale),
          static_cast<int>((y + h) * kScale)};
}

double shareOf(const PixelImage& image, Box b, const std::function<bool(glm::ivec4)>& test) {
  int hits = 0;
  int all = 0;
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      ++all;
      if (test(rgba(image, x, y))) ++hits;
    }
  }
  return all == 0 ? 0.0 : static_cast<double>(hits) / all;
}

auto closeTo(glm::ivec4 want, int tolerance) {
  return [want, tolerance](glm::ivec4 c) { return near(c, want, tolerance); };
}
auto differsFrom(glm::ivec4 ground, int by) {
  return [ground, by](glm::ivec4 c) { return !near(c, ground, by); };
}

// Where a world point of the test card lands in the 640x360 window, from the
// card's own camera (position, pitch, field of view) and nothing of the game's drawing.
glm::ivec2 cardPixel(glm::vec3 world) {
  Camera cam;
  cam.position = {0.0f, 1.6f, -4.0f};
  cam.rotation = eng::eulerToQuat({8.0f, 0.0f, 0.0f});
  cam.verticalFovDegrees = 60.0f;
  cam.farClip = 60.0f;
  const glm::vec4 clip = cam.viewProjection(static_cast<float>(kW) / kH) * glm::vec4(world, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kW), static_cast<int>((0.5f - ndc.y * 0.5f) * kH)};
}

Box around(glm::ivec2 p, int r) { return {p.x - r, p.y - r, p.x + r + 1, p.y + r + 1}; }

TEST(GameWindow, MenuSceneShowsTheCountersBarUprightWithEveryLabel) {
  GameRun run = runGame("menu", R"(
frames 3
set gdpr int 1
restart
frames 3
expect-scene Main
set TotalCoins int 4321
frames 2
expect-text Canvas/Counters/Coins/Value 4321
screenshot menu.png
)", "--save menu.db");
  ASSERT_EQ(run.status, 0) << run.output;
  const PixelImage image = run.shot("menu.png");
  ASSERT_EQ(image.width, kW);
  ASSERT_EQ(image.height, kH);

  // The background fills the empty middle of the main menu and the dark bar
  // (92% over it) is at the top: a blank or upside-down picture fails here.
  const glm::vec3 background(0.10f, 0.16f, 0.12f);
  const glm::ivec4 bg = bytes(Colour(background, 1.0f));
  const glm::ivec4 bar = bytes(Colour(glm::mix(background, glm::vec3(0.08f, 0.10f, 0.12f), 0.92f), 1.0f));
  EXPECT_GT(shareOf(image, onScreen(0, 180, 840, 440), closeTo(bg, 2)), 0.99);
  EXPECT_GT(shareOf(image, onScreen(1250, 0, 30, 64), closeTo(bar, 2)), 0.99);
  EXPECT_GT(shareOf(image, onScreen(0, 0, 1280, 64), closeTo(bar, 2)), 0.80);

  // Each counter's caption and value has its text inside its rectangle; the
  // gaps between counters stay empty.
  for (int i = 0; i < 5; ++i) {
    const float x = 20.0f + i * 250.0f;
    EXPECT_GT(shareOf(image, onScreen(x, 8, 120, 48), differsFrom(bar, 40)), 0.02) << "caption " << i;
    EXPECT_GT(shareOf(image, onScreen(x + 120, 8, 110, 48), differsFrom(bar, 40)), 0.02) << "value " << i;
    if (i < 4) {
      EXPECT_EQ(shareOf(image, onScreen(x + 232, 4, 16, 56), differsFrom(bar, 40)), 0.0) << "gap " << i;
    }
  }
  // "4321" is four digits wide; the default "100" would be narrower.
  const Box value = onScreen(140, 8, 110, 48);
  int rightmost = 0;
  for (int y = value.y0; y < value.y1; ++y)
    for (int x = value.x0; x < value.x1; ++x)
      if (!near(rgba(image, x, y), bar, 60)) rightmost = std::max(rightmost, x);
  EXPECT_GT(rightmost, static_cast<int>((140 + 50) * kScale));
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
  EXPECT_NE(bench.output.find("Frame time over 5 frames at 640x360"), std::string::npos) << bench.output;
  EXPECT_NE(bench.output.find("95th percentile"), std::string::npos) << bench.output;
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

}  // namespace
}  // namespace render
