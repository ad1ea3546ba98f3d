// Running the real game binary in its window on the offscreen driver, with a
// script, and reading what it drew: shared by the tests that check the game's
// screens on their screenshots.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include "OffscreenFixture.h"
#include "render/Camera.h"
#include "render/PixelImage.h"

namespace render::testing {

struct GameRun {
  GameRun() = default;
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;
  GameRun(GameRun&& other) noexcept { *this = std::move(other); }
  GameRun& operator=(GameRun&& other) noexcept {
    status = other.status;
    output = std::move(other.output);
    dir = std::move(other.dir);
    other.dir.clear();
    return *this;
  }
  // The run's folder stays for a look when the test failed.
  ~GameRun() {
    std::error_code ec;
    if (!dir.empty() && !::testing::Test::HasFailure()) std::filesystem::remove_all(dir, ec);
  }

  int status = -1;
  std::string output;
  std::filesystem::path dir;
  PixelImage shot(const std::string& name) const {
    PixelImage image;
    std::string error;
    EXPECT_TRUE(readPng((dir / name).string(), image, error)) << error << "\n" << output;
    return image;
  }
};

// Runs the game in a window of `width` x `height` on a save (":memory:"
// unless the args name one) and a log folder of its own, in a fresh folder
// that is the working directory; the 3D view at full size unless the args
// name a render scale (the tests' software renderer would halve it).
inline GameRun runGame(const std::string& name, const std::string& script, const std::string& args, int width,
                       int height, const std::string& env = "SDL_AUDIODRIVER=dummy") {
  namespace fs = std::filesystem;
  GameRun run;
  run.dir = fs::temp_directory_path() / ("commando-window-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(run.dir);
  fs::create_directories(run.dir);
  if (!script.empty()) std::ofstream(run.dir / "test.script") << script;
  const std::string d = run.dir.string();
  const std::string command = "cd '" + d + "' && XDG_STATE_HOME='" + d + "/state' XDG_CONFIG_HOME='" + d + "/config' XDG_DATA_HOME='" + d +
                              "/data' SDL_VIDEODRIVER=" + testDriver() + " " + env + " '" + COMMANDO_BINARY +
                              "' --save :memory: --window " + std::to_string(width) + "x" + std::to_string(height) +
                              " " + (script.empty() ? "" : "--script test.script ") +
                              (args.find("--render-scale") == std::string::npos ? "--render-scale 1 " : "") + args +
                              " > out.txt 2>&1";
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(run.dir / "out.txt");
  std::stringstream buf;
  buf << in.rdbuf();
  run.output = buf.str();
  return run;
}

// A rectangle of window pixels, x1 and y1 excluded.
struct Box {
  int x0, y0, x1, y1;
};

// Maps reference-canvas rectangles (1280x720) into a window of the same shape.
struct Screen {
  int width;
  int height;
  float scale() const { return static_cast<float>(width) / 1280.0f; }
  Box box(float x, float y, float w, float h) const {
    const float s = scale();
    return {static_cast<int>(x * s), static_cast<int>(y * s), static_cast<int>((x + w) * s),
            static_cast<int>((y + h) * s)};
  }
  // Where a world point lands, through `camera`, from nothing of the game's drawing.
  glm::ivec2 project(const Camera& camera, glm::vec3 world) const {
    const glm::vec4 clip =
        camera.viewProjection(static_cast<float>(width) / static_cast<float>(height)) * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * width), static_cast<int>((0.5f - ndc.y * 0.5f) * height)};
  }
};

inline Box around(glm::ivec2 p, int r) { return {p.x - r, p.y - r, p.x + r + 1, p.y + r + 1}; }

using PixelTest = std::function<bool(glm::ivec4)>;

// The share of the box's pixels (clipped to the image) that pass `test`.
inline double shareOf(const PixelImage& image, Box b, const PixelTest& test) {
  int hits = 0;
  int all = 0;
  for (int y = std::max(b.y0, 0); y < std::min(b.y1, image.height); ++y) {
    for (int x = std::max(b.x0, 0); x < std::min(b.x1, image.width); ++x) {
      ++all;
      if (test(rgba(image, x, y))) ++hits;
    }
  }
  return all == 0 ? 0.0 : static_cast<double>(hits) / all;
}

inline PixelTest closeTo(glm::ivec4 want, int tolerance) {
  return [want, tolerance](glm::ivec4 c) { return near(c, want, tolerance); };
}
inline PixelTest differsFrom(glm::ivec4 ground, int by) {
  return [ground, by](glm::ivec4 c) { return !near(c, ground, by); };
}

// When COMMANDO_SCREENSHOT_DIR is set, keeps a copy of a checked screenshot
// there under `as` (how the pictures of the documentation are made).
inline void keepScreenshot(const GameRun& run, const std::string& name, const std::string& as) {
  const char* dir = std::getenv("COMMANDO_SCREENSHOT_DIR");
  if (dir == nullptr || *dir == '\0') return;
  std::error_code ec;
  std::filesystem::copy_file(run.dir / name, std::filesystem::path(dir) / as,
                             std::filesystem::copy_options::overwrite_existing, ec);
  EXPECT_FALSE(ec) << "could not keep " << name << " in " << dir << ": " << ec.message();
}

}  // namespace render::testing
