// A game in a window of this process, on the offscreen driver, with a save,
// settings and log folders of its own, driven by real window events: the
// mouse, fingers and keys arrive as SDL events at window pixels, as a
// player's would. The window is 640x360, half the reference canvas, unless
// it went full screen.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "OffscreenFixture.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Widgets.h"
#include "render/WindowGame.h"

namespace render::testing {

class WindowFixture : public ::testing::Test {
 protected:

  // The run's folders (state, config, data) under a fresh folder of the
  // test's own; open() makes them when this was not called first.
  void prepare() {
    dir_ = std::filesystem::temp_directory_path() /
           ("commando-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    setenv("SDL_VIDEODRIVER", testDriver().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  std::filesystem::path settingsFile() const { return dir_ / "config" / "commando" / "settings.json"; }

  // Opens the window and boots a game in it; `options` may name a start
  // scene or other settings of the run. The window is 640x360 unless
  // `sized` is false (then it takes the size the settings remember).
  void open(runner::Options options = {}, bool sized = true) {
    if (dir_.empty()) prepare();
    if (options.savePath.empty()) options.savePath = ":memory:";
    if (sized) options.window = runner::WindowSize{640, 360};
    // The pictures the tests look at are full size (the tests' software
    // renderer would halve the 3D view).
    if (!options.renderScale) options.renderScale = 1.0;
    options.scriptPath = "-";  // frames as fast as they come: no vertical sync
    options_ = options;
    std::string error;
    window_ = WindowGame::open(options_, error);
    ASSERT_TRUE(window_) << error;
    game_ = std::make_unique<runner::Game>(options_, nullptr);
    window_->attach(*game_);
    game_->boot();
  }
  // Closes the window and the game (the settings file is written then).
  void close() {
    if (window_) window_->detach();
    game_.reset();
    window_.reset();
  }
  void TearDown() override {
    close();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      game_->step(1.0 / 60.0);
      window_->finishFrame();
    }
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  Uint32 windowId() { return SDL_GetWindowID(window_->window().sdlWindow()); }
  // Where a reference-canvas point is in the window as it is now.
  glm::ivec2 pixel(glm::vec2 canvas) const { return glm::ivec2(window_->canvas().toPixels(canvas)); }
  void mouse(Uint32 type, glm::vec2 canvas, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId();
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = pixel(canvas).x;
    e.button.y = pixel(canvas).y;
    SDL_PushEvent(&e);
  }
  void mouseTo(glm::vec2 canvas, glm::ivec2 relative = {0, 0}) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId();
    e.motion.x = pixel(canvas).x;
    e.motion.y = pixel(canvas).y;
    e.motion.xrel = relative.x;
    e.motion.yrel = relative.y;
    SDL_PushEvent(&e);
  }
  // The mouse moved there, pressed and let go, a frame each.
  void click(glm::vec2 canvas) {
    mouseTo(canvas);
    mouse(SDL_MOUSEBUTTONDOWN, canvas);
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, canvas);
    frames(1);
  }
  void finger(Uint32 type, int id, glm::vec2 canvas) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = canvas.x / 1280.0f;
    e.tfinger.y = canvas.y / 720.0f;
    e.tfinger.windowID = windowId();
    SDL_PushEvent(&e);
  }
  void key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId();
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    SDL_PushEvent(&e);
  }
  void tap(SDL_Keycode k) {
    key(k, true);
    key(k, false);
    frames(1);
  }
  void windowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId();
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  PixelImage frame() { return window_->window().readBackBuffer(); }

  // Presses the control at `path` as a player does, where it is drawn:
  // nothing else lies over it (inside its top corner, where no caption
  // reaches, the pointer finds it and the frame last drawn shows its colour),
  // the pointer is the interface's (the view does not hold it, no advert is
  // up), and the mouse moves to its middle, goes down and comes up. Sliders
  // are pressed at `at` along them.
  void clickDrawn(const std::string& path, float at = 0.5f) {
    SCOPED_TRACE(path);
    eng::GameObject* o = find(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on the screen";
    const eng::ui::Selectable* control = o->get<eng::ui::Selectable>();
    ASSERT_TRUE(control && control->usable()) << path << " cannot be pressed";
    EXPECT_FALSE(window_->viewHoldsPointer()) << path << ": the view holds the pointer";
    EXPECT_EQ(game_->ads().screen().kind, eng::AdNetwork::Screen::Kind::None) << path << ": an advert is up";
    const eng::ui::Rect r = o->get<eng::ui::UiRect>()->rect();
    // Away from a toggle's box (at its left end) and a slider's knob.
    float x = r.x + 6;
    if (dynamic_cast<const eng::ui::Toggle*>(control)) x = r.x + r.w - 6;
    if (const auto* s = dynamic_cast<const eng::ui::Slider*>(control);
        s && s->value() - s->minValue < 0.5f * (s->maxValue - s->minValue))
      x = r.x + r.w - 6;
    const glm::vec2 probe(x, r.y + 4);
    // Nothing but the control (and its own pictures) lies there...
    const eng::GameObject* top = eng::ui::targetAt(engine(), probe);
    bool own = false;
    for (const eng::GameObject* p = top; p && !own; p = p->parent()) own = p == o;
    EXPECT_TRUE(own) << path << " lies under " << (top ? top->path() : "nothing");
    // ...and where its own face shows, the frame shows its colour.
    const eng::ui::Graphic* g = control->targetGraphic.get();
    if (top == o && g && g->color.a >= 1.0f) {
      const glm::ivec4 seen = rgba(frame(), pixel(probe).x, pixel(probe).y);
      const glm::ivec4 normal = bytes(g->color * control->colors.normal);
      const glm::ivec4 hovered = bytes(g->color * control->colors.highlighted);
      EXPECT_TRUE(near(seen, normal, 6) || near(seen, hovered, 6))
          << path << " is not drawn where it is: (" << seen.r << ", " << seen.g << ", " << seen.b << ") there";
    }
    click({r.x + r.w * at, r.y + r.h / 2});
  }

  eng::Engine& engine() { return game_->engine(); }
  eng::GameObject* find(const std::string& path) { return engine().findPath(path); }
  bool shown(const std::string& path) {
    eng::GameObject* o = find(path);
    return o && o->activeInHierarchy();
  }
  int saved(const char* key) { return game_->store().getInt(key, -1); }

  std::filesystem::path dir_;
  runner::Options options_;
  std::unique_ptr<WindowGame> window_;
  std::unique_ptr<runner::Game> game_;
};

}  // namespace render::testing
