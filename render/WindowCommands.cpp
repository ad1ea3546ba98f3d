/*
 * Fills a script runner's command table with the commands that need a window. An entry holds the
 * allowed argument counts, the code that runs the command and, where words need checking beyond
 * their count, a check that gets the script line number for its error. Input commands build an SDL
 * event and queue it through one helper; the window's next input step polls the queue and handles
 * it like real input. Screenshot and print-screen queue nothing and answer at once from the window
 * and the scene as they stand.
 */
#include "render/WindowCommands.h"

#include <SDL.h>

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

namespace limits = runner::limits;
using runner::needChoice;
using runner::needNumber;
using runner::readNumber;

// A window pixel coordinate of a pointer or a touch, checked before the script ran.
float pixel(const std::string& word) { return static_cast<float>(*readNumber(word, limits::kPixel)); }

// Throws with the script line if either word fails the pixel range, which lets the commands later
// dereference readNumber's result without testing it.
void needCoordinates(const std::string& x, const std::string& y, int line) {
  needNumber(x, limits::kPixel, line);
  needNumber(y, limits::kPixel, line);
}

void needAction(const std::string& s, int line) { needChoice(s, line, {"down", "move", "up"}); }

// SDL copies the event into its queue, so a local one may be passed. Only a negative result counts
// as failure; 0 means an event filter dropped it, and the script goes on.
void push(SDL_Event& e) {
  if (SDL_PushEvent(&e) < 0) throw ScriptFailure(std::string("the window refused an event: ") + SDL_GetError());
}

// Where the mouse was last put, for motion events' relative movement.
struct MouseState {
  int x = 0;
  int y = 0;
  // Left button state after the last pointer command, so that a later move can report itself as a
  // drag.
  bool down = false;
};

}  // namespace

void registerWindowCommands(runner::ScriptRunner::CommandTable& t, WindowGame& wg) {
  // The commands keep this pointer, so the window must outlive the table.
  WindowGame* window = &wg;
  auto windowId = [window] { return SDL_GetWindowID(window->window().sdlWindow()); };

  t["screenshot"] = {1, 1, [window](runner::ScriptRunner&, const Words& a) {
                       std::string error;
                       if (!window->saveScreenshot(a[0], error)) throw ScriptFailure("screenshot: " + error);
                     }};

  // Shared ownership keeps the state alive after this function returns and common to any copies of
  // the command.
  auto mouse = std::make_shared<MouseState>();
  t["pointer"] = {3, 3,
                  [windowId, mouse](runner::ScriptRunner&, const Words& a) {
                    // SDL mouse events carry whole pixels, so 12.6 becomes 13; touch keeps the
                    // fraction.
                    const int x = static_cast<int>(std::lround(pixel(a[1])));
                    const int y = static_cast<int>(std::lround(pixel(a[2])));
                    SDL_Event e{};
                    if (a[0] == "move") {
                      e.type = SDL_MOUSEMOTION;
                      e.motion.windowID = windowId();
                      e.motion.state = mouse->down ? SDL_BUTTON_LMASK : 0;
                      e.motion.x = x;
                      e.motion.y = y;
                      // While the view holds the pointer, the window reads only this relative
                      // movement. After a pointer command at 100 100, a move to 130 90 gives 30
                      // and -10; the first one counts from 0 0.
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
                    // Button events update the position too, so the next move is measured from the
                    // press or release.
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
                  // The window tracks fingers by this id and ignores a move or up whose id has had
                  // no down.
                  e.tfinger.fingerId = static_cast<SDL_FingerID>(*readNumber(a[0], limits::kFinger));
                  // SDL finger positions are fractions of the window, which the window's handler
                  // multiplies back: x 320 in a width of 1280 is sent as 0.25. The lower bound of
                  // 1 avoids dividing by zero.
                  e.tfinger.x = pixel(a[2]) / static_cast<float>(std::max(w, 1));
                  e.tfinger.y = pixel(a[3]) / static_cast<float>(std::max(h, 1));
                  e.tfinger.pressure = a[1] == "up" ? 0.0f : 1.0f;
                  e.tfinger.windowID = windowId();
                  push(e);
                },
                [](const Words& a, int line) {
                  needNumber(a[0], limits::kFinger, line);
                  needAction(a[1], line);
                  needCoordinates(a[2], a[3], line);
                }};

  t["window-key"] = {1, 2,
                     [windowId](runner::ScriptRunner&, const Words& a) {
                       // Key names are looked up when the command runs, so an unknown one fails
                       // there and not in the check below.
                       const SDL_Keycode key = SDL_GetKeyFromName(a[0].c_str());
                       if (key == SDLK_UNKNOWN) throw ScriptFailure("no key called " + a[0]);
                       const std::string how = a.size() > 1 ? a[1] : "tap";
                       for (const bool down : {true, false}) {
                         // "down" skips the second pass and "up" the first; "tap" skips neither
                         // and queues press then release. The repeat field stays 0, so a press
                         // counts as fresh, which the full-screen and screenshot keys require.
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
                       if (a.size() > 1) needChoice(a[1], line, {"down", "up", "tap"});
                     }};

  t["print-screen"] = {1, 4, [window](runner::ScriptRunner& r, const Words& a) {
                         eng::GameObject& o = r.require(a[0]);
                         glm::vec3 offset(0.0f);
                         for (std::size_t i = 1; i < a.size(); ++i) {
                           offset[static_cast<int>(i - 1)] = static_cast<float>(*readNumber(a[i], limits::kSceneOffset));
                         }
                         std::string what = a[0];
                         for (std::size_t i = 1; i < a.size(); ++i) what += " " + a[i];
                         const eng::Camera* camera = SceneView::activeCamera(r.game().engine());
                         const Size fb = window->window().drawableSize();
                         r.out() << what << ": ";
                         // A height of zero would break the aspect ratio below.
                         if (!camera || fb.height <= 0) {
                           r.out() << "out of view\n";
                           return;
                         }
                         const Camera view = SceneView::viewFrom(*camera);
                         // The fourth component of 1 makes the object's translation apply to the
                         // offset as well as its rotation and scale.
                         const glm::vec3 at = o.transform().worldMatrix() * glm::vec4(offset, 1.0f);
                         const glm::vec4 clip = view.viewProjection(static_cast<float>(fb.width) / fb.height) *
                                                glm::vec4(at, 1.0f);
                         const glm::vec3 ndc = glm::vec3(clip) / clip.w;
                         // A clip w of zero or less means the point is not in front of the camera;
                         // testing it first keeps the meaningless quotients from deciding.
                         if (clip.w <= 0.0f || std::abs(ndc.x) > 1.0f || std::abs(ndc.y) > 1.0f || ndc.z > 1.0f) {
                           r.out() << "out of view\n";
                           return;
                         }
                         char line[96];
                         // Maps -1..1 to pixels, with y flipped because it grows downwards: 0.5,
                         // 0.5 in 1280 by 720 gives 960, 180. The distance is the straight line to
                         // the camera, not the depth.
                         std::snprintf(line, sizeof line, "at %d %d, %.1f m away\n",
                                       static_cast<int>((ndc.x * 0.5f + 0.5f) * fb.width),
                                       static_cast<int>((0.5f - ndc.y * 0.5f) * fb.height),
                                       static_cast<double>(glm::length(at - view.position)));
                         r.out() << line;
                       },
                       [](const Words& a, int line) {
                         // The table's range of 1 to 4 would let two or three words through; an
                         // offset needs all three axes.
                         if (a.size() != 1 && a.size() != 4) throw ScriptError(line, "expected PATH [X Y Z]");
                         for (std::size_t i = 1; i < a.size(); ++i) needNumber(a[i], limits::kSceneOffset, line);
                       }};

  t["window-text"] = {1, 1, [windowId](runner::ScriptRunner&, const Words& a) {
                        // An event holds a few bytes: whole characters in as many as it takes.
                        const std::string& text = a[0];
                        std::size_t i = 0;
                        while (i < text.size()) {
                          // One byte is left for the terminating zero, which the zeroed event
                          // already supplies.
                          std::size_t n = std::min<std::size_t>(text.size() - i, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
                          // Backs up while the next piece would begin with a UTF-8 continuation
                          // byte. If a two-byte character fills bytes 30 and 31, a cut at 31 would
                          // split it, so this piece ends at 30.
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
