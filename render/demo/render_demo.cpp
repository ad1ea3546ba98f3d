// Draws a busy test scene (boxes, snow, a cable, water and a UI of rectangles
// and labels) for a number of frames and prints the average frame time, so
// the drawing layer can be measured on its own. Optionally saves the last
// frame as PNG.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "render/Gl.h"
#include "render/ImGuiLayer.h"
#include "render/Renderer2D.h"
#include "render/Renderer3D.h"
#include "render/Window.h"
#include "runner/Arguments.h"

namespace {

// Defaults that hold for any option not given; an empty driver is handed on to the window as it
// is, and an empty screenshot name means no picture is saved.
struct Options {
  render::Size size{1280, 720};
  int frames = 120;
  int boxes = 500;
  int rects = 50;
  std::string driver;
  std::string screenshot;
};

// Returns 2 so that main can report a bad command line and leave in one statement.
int usage(const char* why) {
  std::fprintf(stderr, "render_demo: %s\n", why);
  std::fprintf(stderr,
               "usage: render_demo [--size WxH] [--frames N] [--boxes N] [--rects N] [--driver NAME] "
               "[--screenshot FILE.png]\n");
  return 2;
}

// Accepts a whole decimal number from 0 to 1000000 and leaves `out` alone otherwise. The text is
// copied because strtol needs a terminating zero, which a string_view does not promise. "12x"
// fails since parsing stops at the x, an empty text fails since nothing was read, and a value too
// big for long comes back clamped and fails the upper limit.
bool parseInt(std::string_view text, int& out) {
  char* end = nullptr;
  std::string s(text);
  long v = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || *end != '\0' || v < 0 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // The comma operator drops the 2 from usage(), so asking for help exits with 0.
    if (a == "--help") return usage("draws a test scene and prints the frame time"), 0;
    // Every option but --help takes a value, so this test comes before the name is looked at: an
    // unknown option in last place is reported as missing its value.
    if (i + 1 >= argc) return usage("missing value after an option");
    std::string_view v = argv[++i];
    if (a == "--size") {
      auto s = runner::readWindowSize(v);
      if (!s) return usage("--size wants WxH, each side from 16 to 16384");
      opt.size = {s->width, s->height};
    } else if (a == "--frames") {
      if (!parseInt(v, opt.frames) || opt.frames < 1) return usage("--frames wants a positive number");
    } else if (a == "--boxes") {
      if (!parseInt(v, opt.boxes)) return usage("--boxes wants a number");
    } else if (a == "--rects") {
      if (!parseInt(v, opt.rects)) return usage("--rects wants a number");
    } else if (a == "--driver") {
      opt.driver = v;
    } else if (a == "--screenshot") {
      opt.screenshot = v;
    } else {
      return usage("unknown option");
    }
  }

  render::WindowOptions wo;
  wo.size = opt.size;
  wo.videoDriver = opt.driver;
  wo.title = "render demo";
  // A string_view need not end in a zero, so the length is passed along with the pointer.
  wo.log = [](std::string_view line) { std::printf("%.*s\n", static_cast<int>(line.size()), line.data()); };
  std::string error;
  auto window = render::Window::open(wo, error);
  if (!window) {
    std::fprintf(stderr, "render_demo: %s\n", error.c_str());
    return 1;
  }
  // Declared after the window, the renderers, the layer and the textures are destroyed before it.
  render::Renderer3D r3(wo.log);
  render::Renderer2D r2(wo.log);
  render::ImGuiLayer gui(*window);
  gui.setPass([] {});

  render::Texture water(render::makeRipplePattern(64, {20, 60, 110, 255}, {90, 150, 210, 255}));
  render::Texture icon(render::makeRoundIcon(64, {255, 210, 60, 255}));

  // Spreads 2000 flakes by taking multiples of i modulo the box size: x from -30 to 30, y from 0
  // to 12, z from 0 to 80. Flake 10 gets x = 73.1 - 60 - 30 = -16.9, y = 7.3 and z = 37.7. With no
  // random numbers, every run draws the same scene and timings can be compared.
  std::vector<glm::vec4> snow;
  for (int i = 0; i < 2000; ++i) {
    float x = std::fmod(i * 7.31f, 60.0f) - 30.0f;
    float z = std::fmod(i * 3.77f, 80.0f);
    float y = std::fmod(i * 1.93f, 12.0f);
    snow.emplace_back(x, y, z, 0.08f);
  }
  // 21 points from x = -15 to 15, sagging along half a sine wave: height 8 at both ends and 5 in
  // the middle (t = 0.5).
  std::vector<glm::vec3> cable;
  for (int i = 0; i <= 20; ++i) {
    float t = i / 20.0f;
    cable.emplace_back(-15.0f + 30.0f * t, 8.0f - 3.0f * std::sin(t * 3.14159f), 30.0f);
  }

  render::Camera camera;
  camera.position = {0.0f, 4.0f, -8.0f};
  camera.rotation = glm::angleAxis(glm::radians(12.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  render::Environment env;
  env.fog.enabled = true;
  env.fog.start = 20.0f;
  env.fog.end = 90.0f;

  using Clock = std::chrono::steady_clock;
  double total3d = 0;
  double total2d = 0;
  double totalFrame = 0;
  // The frame count is tested first, so no events are polled after the last frame; pollEvents()
  // returning false ends the run early.
  for (int frame = 0; frame < opt.frames && window->pollEvents(); ++frame) {
    auto t0 = Clock::now();
    render::Size fb = window->drawableSize();
    r3.beginFrame(camera, env, fb);
    r3.drawPrimitive(render::Primitive::Plane, glm::scale(glm::mat4(1.0f), glm::vec3(200.0f, 1.0f, 200.0f)),
                     {0.35f, 0.45f, 0.3f, 1.0f});
    // The offset grows by 0.01 a frame, which scrolls the ripples; the plane lies 0.05 above the
    // ground so that the two do not compete for the same depth.
    render::Surface waterSurface{&water, {20.0f, 20.0f}, {frame * 0.01f, 0.0f}, true};
    r3.drawPrimitive(render::Primitive::Plane,
                     glm::scale(glm::translate(glm::mat4(1.0f), {30.0f, 0.05f, 40.0f}), {40.0f, 1.0f, 40.0f}),
                     {1.0f, 1.0f, 1.0f, 1.0f}, waterSurface);
    // Rows of 25 boxes, each bobbing with its own phase. Box 27 is in column 2 of row 1, so x = 2
    // * 2.2 - 26 = -21.6 and z = 5.
    for (int i = 0; i < opt.boxes; ++i) {
      float x = static_cast<float>(i % 25) * 2.2f - 26.0f;
      float z = static_cast<float>(i / 25) * 3.0f + 2.0f;
      glm::mat4 m = glm::translate(glm::mat4(1.0f), {x, 0.5f + 0.3f * std::sin(i + frame * 0.05f), z});
      m = glm::rotate(m, i * 0.3f, glm::vec3(0.0f, 1.0f, 0.0f));
      r3.drawPrimitive(render::Primitive::Box, m, {0.5f + 0.5f * std::sin(i * 1.7f), 0.4f, 0.6f, 1.0f});
    }
    r3.drawLine(cable, 0.08f, {0.1f, 0.1f, 0.1f, 1.0f});
    r3.drawParticles(snow, {1.0f, 1.0f, 1.0f, 0.9f});
    r3.endFrame();
    // Waits until the GL work is done, so that t1 covers the drawing itself and not just the
    // queuing of commands; otherwise 3D cost would leak into the UI time.
    glFinish();
    auto t1 = Clock::now();

    r2.begin(fb);
    // Ten labels to a row, 124 apart across and 60 down: label 13 starts at x = 20 + 3 * 124 =
    // 392, y = 80.
    for (int i = 0; i < opt.rects; ++i) {
      render::Rect rect{20.0f + (i % 10) * 124.0f, 20.0f + (i / 10) * 60.0f, 116.0f, 48.0f};
      r2.fillRect(rect, {0.1f, 0.1f, 0.15f, 0.7f}, 8.0f);
      r2.drawText(rect, "Item " + std::to_string(i),
                  {render::FontStyle::Bold, 18.0f, {1, 1, 1, 1}, render::HAlign::Centre, render::VAlign::Middle});
    }
    // The fill runs from 0 to 59/60 and starts again every 60 frames.
    r2.drawImage({1180, 620, 80, 80}, &icon, {1, 1, 1, 1}, {render::FillMethod::Radial, (frame % 60) / 60.0f});
    r2.drawText({20, 660, 900, 40}, "Mission 1: reach the bridge before the snow storm — 00:42",
                {render::FontStyle::Regular, 24.0f, {1, 1, 0.8f, 1}, render::HAlign::Left, render::VAlign::Middle});
    r2.end();
    gui.draw();
    glFinish();
    auto t2 = Clock::now();

    // Taken before swap(), because the back buffer's contents are undefined afterwards. A failed
    // save is reported but does not change the exit status.
    if (frame + 1 == opt.frames && !opt.screenshot.empty()) {
      if (!window->saveScreenshot(opt.screenshot, error)) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
      }
    }
    window->swap();
    auto t3 = Clock::now();
    if (frame > 0) {  // the first frame includes shader and glyph set-up
      total3d += std::chrono::duration<double, std::milli>(t1 - t0).count();
      total2d += std::chrono::duration<double, std::milli>(t2 - t1).count();
      totalFrame += std::chrono::duration<double, std::milli>(t3 - t0).count();
    }
  }
  // The first frame is not in the totals, so a full run of 120 divides by 119. With --frames 1 the
  // divisor stays at 1 and the averages print as 0.
  int counted = std::max(opt.frames - 1, 1);
  std::printf("%dx%d, %d boxes, %d rects: %.2f ms a frame (3D %.2f ms, UI %.2f ms), %d draw calls 3D, %d UI\n",
              opt.size.width, opt.size.height, opt.boxes, opt.rects, totalFrame / counted, total3d / counted,
              total2d / counted, r3.stats().drawCalls, r2.stats().drawCalls);
  return 0;
}
