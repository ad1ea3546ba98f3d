/*
 * Draws into an offscreen window and checks the resulting pixels. One test feeds pointer states
 * through the window into an ImGui pass, frame by frame, and counts button presses. The other
 * saves a two-colour frame as a PNG and reads it back, then tries reads and writes that must fail.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <imgui.h>

#include "OffscreenFixture.h"
#include "render/ImGuiLayer.h"

namespace render {
namespace {

using testing::bytes;
using testing::near;
using testing::rgba;

const Colour kBackground{0.1f, 0.1f, 0.1f, 1.0f};

class Overlay : public testing::OffscreenFrame {
 protected:
  void clear() {
    r2()->begin(size());
    r2()->clear(kBackground);
    r2()->end();
  }
};

TEST_F(Overlay, ImmediateModePassGetsInjectedClicks) {
  ImGuiLayer gui(*window());
  ASSERT_TRUE(gui.ready());
  // With a null IniFilename, ImGui neither loads nor saves window settings on disk, so no earlier
  // run can affect this one.
  EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
  int clicks = 0;
  gui.setPass([&] {
    ImGui::SetNextWindowPos(ImVec2(20, 20));
    ImGui::SetNextWindowSize(ImVec2(200, 100));
    ImGui::Begin("Debug", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    ImGui::SetCursorPos(ImVec2(10, 10));
    if (ImGui::Button("Press", ImVec2(120, 40))) ++clicks;
    ImGui::End();
  });
  // The pointer state is injected and polled before the draw, so the pass sees it in the same
  // frame.
  auto frame = [&](glm::vec2 pointer, bool down) {
    window()->injectPointer(pointer, down);
    window()->pollEvents();
    clear();
    gui.draw();
    return finish();
  };
  const glm::vec2 onButton{90, 50};  // button spans 30..150 x 30..70
  const glm::vec2 elsewhere{500, 300};
  frame(elsewhere, false);
  frame(elsewhere, true);
  frame(onButton, true);  // pressed outside, released inside: no click
  frame(onButton, false);
  EXPECT_EQ(clicks, 0);
  // ImGui's button fires on release, and only if the press began on it: hover, press, release
  // gives one click.
  frame(onButton, false);
  frame(onButton, true);
  PixelImage image = frame(onButton, false);
  EXPECT_EQ(clicks, 1);
  // The window spans 20..220 x 20..120, so (25, 25) is window beside the button and (400, 300) is
  // bare background.
  EXPECT_FALSE(near(rgba(image, 25, 25), bytes(kBackground), 4)) << "window background missing";
  EXPECT_TRUE(near(rgba(image, 400, 300), bytes(kBackground), 1));
}

TEST_F(Overlay, ScreenshotPngReadsBackWithSizeAndOrientation) {
  clear();
  r2()->begin(size());
  r2()->fillRect({0, 0, 1280, 360}, {1, 0, 0, 1});  // top half only
  r2()->end();
  std::string path = ::testing::TempDir() + "render_screenshot_test.png";
  std::string error;
  ASSERT_TRUE(window()->saveScreenshot(path, error)) << error;
  PixelImage shot = window()->readBackBuffer();
  window()->swap();

  PixelImage read;
  ASSERT_TRUE(readPng(path, read, error)) << error;
  EXPECT_EQ(read.width, kWidth);
  EXPECT_EQ(read.height, kHeight);
  // Red near row 0 and background near the last row would swap if the image were stored upside
  // down.
  EXPECT_TRUE(near(rgba(read, 10, 10), {255, 0, 0, 255}, 1));
  EXPECT_TRUE(near(rgba(read, 10, kHeight - 10), bytes(kBackground), 1));
  EXPECT_EQ(rgba(read, 10, kHeight - 10).a, 255);
  std::remove(path.c_str());
  EXPECT_FALSE(readPng(path, read, error));
  EXPECT_NE(error.find(path), std::string::npos);

  EXPECT_FALSE(writePng("/no/such/dir/shot.png", shot, error));
  EXPECT_NE(error.find("/no/such/dir/shot.png"), std::string::npos);
  EXPECT_FALSE(writePng(path, PixelImage{}, error));
}

}  // namespace
}  // namespace render
