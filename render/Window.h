#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "render/PixelImage.h"
#include "render/Types.h"

struct SDL_Window;
union SDL_Event;

namespace render {

struct WindowOptions {
  std::string title = "commando";
  Size size{1280, 720};
  // Where the window's top left goes on the desktop; unset, or off every
  // display, centres it.
  std::optional<glm::ivec2> position;
  // The window's icon, when given.
  std::optional<PixelImage> icon;
  bool fullscreen = false;
  // Off by default so that frame times measure the work, not the display.
  bool vsync = false;
  // An SDL video driver to use ("x11", "wayland", "offscreen"...); empty
  // leaves the choice to SDL and the environment.
  std::string videoDriver;
  LogFn log;
};

// The pointer as the window sees it, in window pixels from the top left.
struct PointerState {
  glm::vec2 position{0.0f};
  bool down = false;
  bool inside = false;
};

// The desktop window with its OpenGL 3.3 core context. SDL's own pointer is
// used until injectPointer is called; from then on only injected positions
// count, which is how input is fed under the offscreen driver (it gives the
// window no mouse focus). Only one window exists at a time.
class Window {
 public:
  using EventListener = std::function<void(const SDL_Event&)>;

  // Opens the window and makes its context current; nullptr and a reason in
  // error when SDL, the driver or the context cannot be had.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending events; returns false once the user asked to close.
  bool pollEvents();
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }

  void setFullscreen(bool on);
  // Vertical sync on or off; says so in the log when the driver cannot.
  void setVsync(bool on);
  bool vsync() const { return vsync_; }
  void toggleFullscreen() { setFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }

  // The size of the framebuffer in pixels (may differ from the window size on high-DPI screens).
  Size drawableSize() const;
  const std::string& videoDriver() const { return driver_; }

  const PointerState& pointer() const { return pointer_; }
  void injectPointer(glm::vec2 windowPixels, bool down);
  bool pointerInjected() const { return pointerInjected_; }

  // Every SDL event is passed to the listeners as it is polled.
  int addEventListener(EventListener listener);
  void removeEventListener(int id);

  // The frame as drawn so far; call before swap.
  PixelImage readBackBuffer() const;
  // readBackBuffer written as PNG; false and a reason in error when the file cannot be written.
  bool saveScreenshot(const std::string& path, std::string& error) const;
  void swap();

  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  Window() = default;
  void say(const std::string& line) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string driver_;
  LogFn log_;
  bool fullscreen_ = false;
  bool vsync_ = false;
  Size windowedSize_;
  bool quitRequested_ = false;
  PointerState pointer_;
  bool pointerInjected_ = false;
  int nextListenerId_ = 1;
  std::vector<std::pair<int, EventListener>> listeners_;
};

}  // namespace render
