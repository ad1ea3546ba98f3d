#include "render/WindowCommands.h"

#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/core/Transform.h"
#include "render/SceneView.h"
#include "render/WindowGame.h"

namespace render {

namespace {

using runner::ScriptError;
using runner::ScriptFailure;
using runner::Words;

std::optional<float> toCoordinate(const std::string& s) {
  float v = 0;
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

void needCoordinates(const std::string& x, const std::string& y, int line) {
  if (!toCoordinate(x) || !toCoordinate(y)) {
    throw ScriptError(line, "expected window pixel coordinates, found '" + x + "' '" + y + "'");
  }
}

void needAction(const std::string& s, int line) {
  if (s != "down" && s != "move" && s != "up") throw ScriptError(line, "expected down|move|up, found '" + s + "'");
}

void push(SDL_Event& e) {
  if (SDL_PushEvent(&e) < 0) throw ScriptFailure(std::string("the window refused an event: ") + SDL_GetError());
}

// Where the mouse was last put, for motion events' relative movement.
struct MouseState {
  int x = 0;
  int y = 0;
  bool down = false;
};

}  // namespace

void registerWindowCommands(runner::ScriptRunner::CommandTable& t, WindowGame& wg) {
  WindowGame* window = &wg;
  auto windowId = [window] { return SDL_GetWindowID(window->window().sdlWindow()); };

  t["screenshot"] = {1, 1, [window](runner::ScriptRunner&, const Words& a) {
                       std::string error;
                       if (!window->saveScreenshot(a[0], error)) throw ScriptFailure("screenshot: " + error);
                     }};

  auto mouse = std::make_shared<MouseState>();
  t["pointer"] = {3, 3,
                  [windowId, mouse](runner::ScriptRunner&, const Words& a) {
                    const int x = static_cast<int>(std::lround(*toCoordinate(a[1])));
                    const int y = static_cast<int>(std::lround(*toCoordinate(a[2])));
                    SDL_Event e{};
                    if (a[0] == "move") {
                      e.type = SDL_MOUSEMOTION;
                      e.motion.windowID = windowId();
                      e.motion.state = mouse->down ? SDL_BUTTON_LMASK : 0;
                      e.motion.x = x;
                      e.motion.y = y;
                      e.motion.xrel = x - mouse->x;
                      e.motion.yrel = y - mouse->y;
                    } else {
                      mouse->down = a[0] == "down";
                      e.type = mouse->down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                      e.button.windowID = windowId();
                      e.button.button = SDL_BUTTON_LEFT;
                      e.button.state = mouse->down ? SDL_PRESSED : SDL_RELEASED;
                      e.button.clicks = 1;
                      e.button.x = x;
                      e.button.y = y;
                    }
                    mouse->x = x;
                    mouse->y = y;
                    push(e);
                  },
                  [](const Words& a, int line) {
                    needAction(a[0], line);
                    needCoordinates(a[1], a[2], line);
                  }};

  t["touch"] = {4, 4,
                [window, windowId](runner::ScriptRunner&, const Words& a) {
                  int w = 0;
                  int h = 0;
                  SDL_GetWindowSize(window->window().sdlWindow(), &w, &h);
                  SDL_Event e{};
                  e.type = a[1] == "down" ? SDL_FINGERDOWN : a[1] == "move" ? SDL_FINGERMOTION : SDL_FINGERUP;
                  e.tfinger.touchId = 1;
                  e.tfinger.fingerId = std::stoll(a[0]);
                  e.tfinger.x = *toCoordinate(a[2]) / static_cast<float>(std::max(w, 1));
                  e.tfinger.y = *toCoordinate(a[3]) / static_cast<float>(std::max(h, 1));
                  e.tfinger.pressure = a[1] == "up" ? 0.0f : 1.0f;
                  e.tfinger.windowID = windowId();
                  push(e);
                },
                [](const Words& a, int line) {
                  long long id = 0;
                  const char* end = a[0].data() + a[0].size();
                  auto r = std::from_chars(a[0].data(), end, id);
                  if (r.ec != std::errc() || r.ptr != end || id < 0) {
                    throw ScriptError(line, "expected a finger number, found '" + a[0] + "'");
                  }
                  needAction(a[1], line);
                  needCoordinates(a[2], a[3], line);
                }};

  t["window-key"] = {1, 2,
                     [windowId](runner::ScriptRunner&, const Words& a) {
                       const SDL_Keycode key = SDL_GetKeyFromName(a[0].c_str());
                       if (key == SDLK_UNKNOWN) throw ScriptFailure("no key called " + a[0]);
                       const std::string how = a.size() > 1 ? a[1] : "tap";
                       for (const bool down : {true, false}) {
                         if ((how == "down" && !down) || (how == "up" && down)) continue;
                         SDL_Event e{};
                         e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                         e.key.windowID = windowId();
                         e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
                         e.key.keysym.sym = key;
                         e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
                         push(e);
                       }
                     },
                     [](const Words& a, int line) {
                       if (a.size() > 1 && a[1] != "down" && a[1] != "up" && a[1] != "tap") {
                         throw ScriptError(line, "expected down|up|tap, found '" + a[1] + "'");
                       }
                     }};

  t["print-screen"] = {1, 4, [window](runner::ScriptRunner& r, const Words& a) {
                         eng::GameObject& o = r.require(a[0]);
                         glm::vec3 offset(0.0f);
                         for (std::size_t i = 1; i < a.size(); ++i) offset[static_cast<int>(i - 1)] = *toCoordinate(a[i]);
                         std::string what = a[0];
                         for (std::size_t i = 1; i < a.size(); ++i) what += " " + a[i];
                         const eng::Camera* camera = SceneView::activeCamera(r.game().engine());
                         const Size fb = window->window().drawableSize();
                         r.out() << what << ": ";
                         if (!camera || fb.height <= 0) {
                           r.out() << "out of view\n";
                           return;
                         }
                         const Camera view = SceneView::viewFrom(*camera);
                         const glm::vec3 at = o.transform().worldMatrix() * glm::vec4(offset, 1.0f);
                         const glm::vec4 clip = view.viewProjection(static_cast<float>(fb.width) / fb.height) *
                                                glm::vec4(at, 1.0f);
                         const glm::vec3 ndc = glm::vec3(clip) / clip.w;
                         if (clip.w <= 0.0f || std::abs(ndc.x) > 1.0f || std::abs(ndc.y) > 1.0f || ndc.z > 1.0f) {
                           r.out() << "out of view\n";
                           return;
                         }
                         char line[96];
                         std::snprintf(line, sizeof line, "at %d %d, %.1f m away\n",
                                       static_cast<int>((ndc.x * 0.5f + 0.5f) * fb.width),
                                       static_cast<int>((0.5f - ndc.y * 0.5f) * fb.height),
                                       static_cast<double>(glm::length(at - view.position)));
                         r.out() << line;
                       },
                       [](const Words& a, int line) {
                         if (a.size() != 1 && a.size() != 4) throw ScriptError(line, "expected PATH [X Y Z]");
                         for (std::size_t i = 1; i < a.size(); ++i)
                           if (!toCoordinate(a[i])) throw ScriptError(line, "expected a number, found '" + a[i] + "'");
                       }};

  t["window-text"] = {1, 1, [windowId](runner::ScriptRunner&, const Words& a) {
                        // An event holds a few bytes: whole characters in as many as it takes.
                        const std::string& text = a[0];
                        std::size_t i = 0;
                        while (i < text.size()) {
                          std::size_t n = std::min<std::size_t>(text.size() - i, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
                          while (n > 0 && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) {
                            --n;
                          }
                          SDL_Event e{};
                          e.type = SDL_TEXTINPUT;
                          e.text.windowID = windowId();
                          std::memcpy(e.text.text, text.data() + i, n);
                          push(e);
                          i += n;
                        }
                      }};
}

}  // namespace render
