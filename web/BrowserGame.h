// The game in the browser page: the same runner::Game and the same drawing
// and routing of pointers and keys as the desktop window (render::GameScreen,
// by the same settings and key bindings), with the page's edges around them:
// the canvas (sized to the screen at the device's pixel ratio, WebGL 2), the
// page's touches, mouse and keys, its sound (Web Audio), its lifecycle
// (hidden: the mission pauses, the sound stops), the settings kept in the
// page's local storage, and addresses opened in a new tab.
//
// Where it works in the engine's frame (see platform/core/Engine.h): the
// page's events arrive between animation frames and are kept; in the input
// step (2) they are handed to the screen in the order they came, as the
// desktop window hands over the events it polls, and the screen's own input
// step follows. The draw step (8) draws into the canvas, which the browser
// shows when the animation frame ends.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/services/DesktopSettings.h"
#include "render/GameScreen.h"
#include "runner/Game.h"
#include "runner/Options.h"
#include "web/WebAudioOutput.h"

namespace web {

class BrowserGame {
 public:
  // Makes the canvas's WebGL 2 context, reads the settings and listens to
  // the page. Null (and why in `error`) when the browser gives no WebGL 2.
  static std::unique_ptr<BrowserGame> open(std::string& error);
  ~BrowserGame();
  BrowserGame(const BrowserGame&) = delete;
  BrowserGame& operator=(const BrowserGame&) = delete;

  // As render::WindowGame: shows `game` from now on; detach() lets go.
  void attach(runner::Game& game);
  void detach();
  // Call after every game.step().
  void finishFrame();

  render::GameScreen& screen() { return *screen_; }
  eng::DesktopSettings& settings() { return settings_; }

  // A page event, as it is kept until the next input step.
  struct Event {
    enum class Kind { Down, Move, Up, MouseMoved, MouseLeft, MouseLook, MouseButton, Key, Text, Away, Back, Held };
    Kind kind = Kind::Down;
    int pointer = 0;
    glm::vec2 at{0.0f};
    bool down = false;
    bool fresh = false;  // a key press that is no repeat
    std::string name;    // a key's or a button's name, or typed text
  };
  void push(Event event) { events_.push_back(std::move(event)); }
  // The pointer number of a finger of the page, given from 1 on while it is down.
  int finger(long identifier);
  void fingerLifted(long identifier) { fingers_.erase(identifier); }
  // Whether the page holds the mouse (pointer lock) right now.
  bool mouseHeld() const { return mouseHeld_; }
  void setMouseHeld(bool held) { mouseHeld_ = held; }

 private:
  BrowserGame() = default;
  void inputStep();
  void handle(const Event& e);
  void sizeCanvas();
  void holdMouse(bool hold);
  void applySettings();
  void keepSettings();

  int context_ = 0;
  eng::DesktopSettings settings_;
  std::unique_ptr<render::GameScreen> screen_;
  WebAudioOutput audio_;
  runner::Game* game_ = nullptr;
  std::vector<Event> events_;
  std::map<long, int> fingers_;
  int nextFinger_ = 1;
  // Where each pointer was last, for how far it moved.
  std::map<int, glm::vec2> lastAt_;
  std::size_t urlsOpened_ = 0;
  std::uint64_t keptRevision_ = 0;
  double changeSeenAt_ = 0;  // ms, when the settings last changed
  std::uint64_t changeRevision_ = 0;
  bool mouseHeld_ = false;
  bool mouseAsked_ = false;
  bool away_ = false;
};

// The game in the page from the command line the page gives (web/page/loader.js):
// without --script the player's game, started at once and driven by the
// page's animation frames from then on (the call returns 0); with --script
// (and without --headless) the script against the game drawn in the canvas,
// the script's exit status returned. --bench-frames N measures N frames as
// the desktop window does (once the script has run, or from the start).
int runBrowserGame(const runner::Options& options, const std::optional<std::string>& script);

}  // namespace web
