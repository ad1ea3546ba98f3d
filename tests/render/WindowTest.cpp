/*
 * Checks that opening a window gives either a usable window or null with a reason in `error`, and
 * that injected pointer positions reach the window's pointer state. Each test fills WindowOptions
 * and passes it to Window::open together with the error string. The tests that expect a window ask
 * for the offscreen driver, so they need no display.
 */
#include "render/Window.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "OffscreenFixture.h"

namespace render {
namespace {

TEST(WindowOpening, UnknownDriverOrBadSizeGivesAReasonAndNoWindow) {
  std::string error;
  WindowOptions options;
  options.videoDriver = "no-such-driver";
  EXPECT_EQ(Window::open(options, error), nullptr);
  EXPECT_NE(error.find("no-such-driver"), std::string::npos) << error;

  // Emptied so that the driver failure's text cannot satisfy the check after the size failure.
  error.clear();
  options.videoDriver = testing::testDriver();
  options.size = {0, 720};
  EXPECT_EQ(Window::open(options, error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(WindowOpening, OffscreenWindowLogsItsDriverAndHasTheAskedSize) {
  std::vector<std::string> lines;
  WindowOptions options;
  options.size = {320, 200};
  options.videoDriver = "offscreen";
  // Holds `lines` by reference, so `lines` is declared before the window and outlives it.
  options.log = [&](std::string_view line) { lines.emplace_back(line); };
  std::string error;
  auto window = Window::open(options, error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(window->videoDriver(), "offscreen");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Video driver: offscreen");
  EXPECT_EQ(window->drawableSize(), (Size{320, 200}));

  window->toggleFullscreen();
  window->toggleFullscreen();
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(window->drawableSize(), (Size{320, 200}));
  EXPECT_TRUE(window->pollEvents());
}

TEST(WindowOpening, InjectedPointerReplacesTheSystemOne) {
  WindowOptions options;
  options.size = {320, 200};
  options.videoDriver = "offscreen";
  std::string error;
  auto window = Window::open(options, error);
  ASSERT_TRUE(window) << error;
  EXPECT_FALSE(window->pointerInjected());
  window->injectPointer({300, 150}, true);
  window->pollEvents();
  EXPECT_TRUE(window->pointer().inside);
  EXPECT_TRUE(window->pointer().down);
  EXPECT_EQ(window->pointer().position, glm::vec2(300, 150));
  // 330 lies past the 320-wide window, and `inside` must turn false without another pollEvents.
  window->injectPointer({330, 150}, false);
  EXPECT_FALSE(window->pointer().inside);
}

}  // namespace
}  // namespace render
