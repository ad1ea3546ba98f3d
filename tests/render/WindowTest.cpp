#include "render/Window.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "OffscreenFixture.h"

namespace render {
namespace {

struct SizeCase {
  std::string text;
  std::optional<Size> expected;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class WindowSizeParsing : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WindowSizeParsing, AcceptsOnlyWidthByHeight) {
  std::optional<Size> got = parseWindowSize(GetParam().text);
  ASSERT_EQ(got.has_value(), GetParam().expected.has_value()) << GetParam().text;
  if (got) {
    EXPECT_EQ(*got, *GetParam().expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, WindowSizeParsing,
                         ::testing::Values(SizeCase{"1280x720", Size{1280, 720}}, SizeCase{"640X360", Size{640, 360}},
                                           SizeCase{"1x1", Size{1, 1}}, SizeCase{"16384x16384", Size{16384, 16384}},
                                           SizeCase{"16385x10", std::nullopt}, SizeCase{"0x720", std::nullopt},
                                           SizeCase{"-1x720", std::nullopt}, SizeCase{"1280x", std::nullopt},
                                           SizeCase{"x720", std::nullopt}, SizeCase{"1280", std::nullopt},
                                           SizeCase{"12x34x5", std::nullopt}, SizeCase{" 1280x720", std::nullopt},
                                           SizeCase{"1280x720 ", std::nullopt}, SizeCase{"", std::nullopt},
                                           SizeCase{"99999999999x1", std::nullopt}));

TEST(WindowOpening, UnknownDriverOrBadSizeGivesAReasonAndNoWindow) {
  std::string error;
  WindowOptions options;
  options.videoDriver = "no-such-driver";
  EXPECT_EQ(Window::open(options, error), nullptr);
  EXPECT_NE(error.find("no-such-driver"), std::string::npos) << error;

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
  window->injectPointer({330, 150}, false);
  EXPECT_FALSE(window->pointer().inside);
}

}  // namespace
}  // namespace render
