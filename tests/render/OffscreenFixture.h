/*
 * Opens one window with its renderers per suite, lets tests draw into it, and turns the finished
 * frame into a picture whose pixels can be compared. Suite set-up fills static slots that the
 * per-test check then requires. A test draws through r3() and r2(), takes the picture with
 * finish(), and measures it with the free functions below.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "render/Renderer2D.h"
#include "render/Renderer3D.h"
#include "render/Window.h"

namespace render::testing {

// An empty SDL_VIDEODRIVER counts as unset.
inline std::string testDriver() {
  const char* env = std::getenv("SDL_VIDEODRIVER");
  return env != nullptr && *env != '\0' ? env : "offscreen";
}

// A 640x360 window on the offscreen driver with both renderers, shared by
// the tests of one suite; frames are read back from the back buffer.
class OffscreenFrame : public ::testing::Test {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 360;

 protected:
  static void SetUpTestSuite() {
    WindowOptions options;
    options.size = {kWidth, kHeight};
    options.videoDriver = testDriver();
    options.log = [](std::string_view line) { log().emplace_back(line); };
    std::string error;
    window() = Window::open(options, error);
    // The renderers stay null here; the error is kept for SetUp to report in each test.
    if (!window()) {
      openError() = error;
      return;
    }
    r3() = std::make_unique<Renderer3D>(options.log);
    r2() = std::make_unique<Renderer2D>(options.log);
  }

  static void TearDownTestSuite() {
    // Reverse order of creation: the renderers go while their window still exists.
    r2().reset();
    r3().reset();
    window().reset();
  }

  void SetUp() override {
    ASSERT_TRUE(window()) << openError();
    ASSERT_TRUE(r3()->ready());
    ASSERT_TRUE(r2()->ready());
  }

  Size size() const { return window()->drawableSize(); }

  PixelImage finish() {
    // Read before the swap, after which the back buffer's contents can't be relied on.
    PixelImage image = window()->readBackBuffer();
    window()->swap();
    return image;
  }

  static std::unique_ptr<Window>& window() {
    static std::unique_ptr<Window> w;
    return w;
  }
  static std::unique_ptr<Renderer3D>& r3() {
    static std::unique_ptr<Renderer3D> r;
    return r;
  }
  static std::unique_ptr<Renderer2D>& r2() {
    static std::unique_ptr<Renderer2D> r;
    return r;
  }
  // Lines gather across tests; nothing here clears them.
  static std::vector<std::string>& log() {
    static std::vector<std::string> lines;
    return lines;
  }
  static std::string& openError() {
    static std::string e;
    return e;
  }
};

inline glm::ivec4 rgba(const PixelImage& image, int x, int y) { return glm::ivec4(image.at(x, y)); }

// Alpha is ignored and the tolerance is inclusive: at 8, a channel off by 8 still matches, by 9
// not.
inline bool near(glm::ivec4 a, glm::ivec4 b, int tolerance) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  }
  return true;
}

// Out-of-range channels are clamped first, then rounded: 0.73 gives 186, 1.2 gives 255.
inline glm::ivec4 bytes(Colour c) {
  return glm::ivec4(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// Pixels inside and outside a pixel rectangle that differ from the background.
struct InkCount {
  int inside = 0;
  int outside = 0;
};

inline InkCount countInk(const PixelImage& image, Colour background, int x0, int y0, int x1, int y1,
                         int tolerance = 8) {
  InkCount n;
  glm::ivec4 bg = bytes(background);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (near(rgba(image, x, y), bg, tolerance)) continue;
      // The right and bottom edges are exclusive: x0 = 10, x1 = 20 covers columns 10 to 19.
      bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
      (in ? n.inside : n.outside)++;
    }
  }
  return n;
}

}  // namespace render::testing
