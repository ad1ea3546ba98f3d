/*
 * Opens an SDL window with its OpenGL context and turns SDL's events into pointer state, a quit
 * flag and calls to listeners. open() is the way to get a window, and the destructor undoes
 * whatever part of it succeeded. A frame runs from pollEvents() through the caller's drawing to
 * swap(), with any read-back before the swap.
 */
#include "render/Window.h"

#include <SDL.h>

#include "render/Gl.h"

namespace render {

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
  if (options.size.width < 1 || options.size.height < 1) {
    error = "window size must be at least 1x1";
    return nullptr;
  }
  // The hint has to be settled before SDL's video starts, as the driver is chosen then. Resetting
  // it drops a driver forced by an earlier open().
  if (options.videoDriver.empty()) {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // back to the SDL_VIDEODRIVER environment variable, if any
  } else {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str(), SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("could not start SDL video") +
            (options.videoDriver.empty() ? "" : " with driver \"" + options.videoDriver + "\"") + ": " +
            SDL_GetError();
    return nullptr;
  }
  // Made only once video has started, because the destructor quits the video subsystem. From here
  // on each early return lets the destructor clean up.
  std::unique_ptr<Window> w(new Window());
  w->log_ = options.log;
  const char* driver = SDL_GetCurrentVideoDriver();
  w->driver_ = driver != nullptr ? driver : "";
  w->say("Video driver: " + w->driver_);

  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  glm::ivec2 at(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  if (options.position) {
    // A place remembered from another set of screens may lie off all of today's.
    const SDL_Rect wanted{options.position->x, options.position->y, options.size.width, options.size.height};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
      SDL_Rect bounds;
      SDL_Rect overlap;
      // At least 64 by 64 units must show on one display for the position to be kept. A 1280 wide
      // window at x = 1900 shows just 20 on a lone 1920 wide display, so it is centred instead.
      if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&wanted, &bounds, &overlap) == SDL_TRUE &&
          overlap.w >= 64 && overlap.h >= 64) {
        at = *options.position;
        break;
      }
    }
  }
  w->window_ = SDL_CreateWindow(options.title.c_str(), at.x, at.y, options.size.width, options.size.height, flags);
  if (w->window_ == nullptr) {
    error = "could not open a " + std::to_string(options.size.width) + "x" + std::to_string(options.size.height) +
            " window with driver \"" + w->driver_ + "\": " + SDL_GetError();
    return nullptr;
  }
  if (options.icon && options.icon->width > 0) {
    // The surface does not copy the pixels but points into this icon, so the icon must outlive it.
    // The copy is also needed because SDL takes a pointer to writable pixels.
    PixelImage icon = *options.icon;
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                                   icon.width * 4, SDL_PIXELFORMAT_RGBA32)) {
      SDL_SetWindowIcon(w->window_, surface);
      SDL_FreeSurface(surface);
    }
  }
  w->fullscreen_ = options.fullscreen;
  w->windowedSize_ = options.size;
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (w->context_ == nullptr) {
    error = "could not create an OpenGL 3.3 core context with driver \"" + w->driver_ + "\": " + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // The swap interval belongs to the current context, so this must follow SDL_GL_MakeCurrent.
  w->setVsync(options.vsync);
  auto glText = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    // glGetString may return null, which a std::string cannot be built from.
    return std::string(s != nullptr ? s : "?");
  };
  w->say("OpenGL: " + glText(GL_VERSION) + ", " + glText(GL_RENDERER));
  return w;
}

Window::~Window() {
  // The context goes before its window, and both before the video subsystem. The null checks serve
  // an open() that stopped halfway.
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::say(const std::string& line) const {
  if (log_) log_(line);
}

bool Window::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        quitRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
        // Once a pointer has been injected, SDL's own mouse events no longer touch pointer_,
        // though listeners still get them.
        if (!pointerInjected_ && e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.inside = false;
        break;
      case SDL_MOUSEMOTION:
        if (!pointerInjected_) {
          pointer_.position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
          pointer_.inside = true;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (!pointerInjected_ && e.button.button == SDL_BUTTON_LEFT) {
          pointer_.position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
          pointer_.down = e.type == SDL_MOUSEBUTTONDOWN;
        }
        break;
      default:
        break;
    }
    // Listeners run in the order they were added, after the window's own state is updated. They
    // must not add or remove listeners from here, as that would change the vector being walked.
    for (const auto& [id, listener] : listeners_) listener(e);
  }
  return !quitRequested_;
}

void Window::setFullscreen(bool on) {
  if (on == fullscreen_) return;
  // The size is read before the switch, since afterwards SDL would report the full-screen one.
  if (on) SDL_GetWindowSize(window_, &windowedSize_.width, &windowedSize_.height);
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    say("Full screen " + std::string(on ? "on" : "off") + " failed: " + SDL_GetError());
    return;
  }
  // Not every driver gives the window its old size back by itself.
  if (!on && windowedSize_.width > 0) SDL_SetWindowSize(window_, windowedSize_.width, windowedSize_.height);
  // Reached only when SDL made the switch, so after a failure the flag still tells the real state.
  fullscreen_ = on;
}

void Window::setVsync(bool on) {
  vsync_ = on;
  // Only a failure to turn sync on is reported and taken back; vsync() then returns false.
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) {
    say("Vertical sync not available: " + std::string(SDL_GetError()));
    vsync_ = false;
  }
}

Size Window::drawableSize() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

// There is no way back to SDL's pointer after the first call. The right and bottom edges count as
// outside: in a window 1280 wide, x = 1279 is inside and 1280 is not.
void Window::injectPointer(glm::vec2 windowPixels, bool down) {
  pointerInjected_ = true;
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  pointer_.position = windowPixels;
  pointer_.down = down;
  pointer_.inside = windowPixels.x >= 0 && windowPixels.y >= 0 && windowPixels.x < w && windowPixels.y < h;
}

int Window::addEventListener(EventListener listener) {
  // Ids count up and are not reused, so an old id cannot remove a newer listener. Removing an
  // unknown id does nothing.
  int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Window::removeEventListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

PixelImage Window::readBackBuffer() const {
  // Uses the drawable size, as the framebuffer can have more pixels than the window has units on a
  // high-DPI screen.
  Size s = drawableSize();
  return render::readBackBuffer(s.width, s.height);
}

bool Window::saveScreenshot(const std::string& path, std::string& error) const {
  return writePng(path, readBackBuffer(), error);
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace render
