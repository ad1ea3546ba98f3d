// The game in a desktop window: the window, the 3D and interface drawing,
// the pointer, touch and keyboard input, the sound, and screenshots, around
// one runner::Game.
//
// Where the window works in the engine's frame (see platform/core/Engine.h):
//  - Input step (2): the previous frame is presented, then window events are
//    read: mouse and touches go to the advert layer or the interface
//    (eng::ui::PointerInput), keys to the interface, the window or the
//    mission controls. In a mission a pointer that goes down on an
//    on-screen touch control (joystick, FIRE...) is that control's touch in
//    the virtual input; on the 3D view the left button fires and a drag on
//    the right half of the screen turns the view. While the game holds the
//    pointer (eng::DeviceServices::pointerLocked) the mouse has no cursor:
//    its movement turns the view and its button fires wherever it is. The
//    frame's keys are then handed to the virtual input (feedVirtualInput),
//    whose own input step comes after the window's.
//  - Draw step (8): the 3D view and every canvas are drawn into the back
//    buffer by a hook on the engine, not after step(). The frame is then
//    drawn as the frame's updates, sequences and delayed calls left it and
//    before its deferred destroys and scene load, so what is destroyed this
//    frame is still seen this frame and a scene loaded at the end of a frame
//    is first drawn once its components have started.
//  - After step() (finishFrame): what comes after the frame's immediate-mode
//    pass (onGui): its labels (eng::ImmediateGui, placed in window pixels),
//    then the overlays; a requested screenshot, and the sound.
//    The frame stays in the back buffer until the next frame begins, so a
//    screenshot between frames reads exactly the frame last drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/PointerInput.h"
#include "render/AdOverlay.h"
#include "render/MissionControls.h"
#include "render/Renderer2D.h"
#include "render/Renderer3D.h"
#include "render/SceneView.h"
#include "render/SdlAudioOutput.h"
#include "render/UiView.h"
#include "render/Window.h"
#include "runner/Game.h"
#include "runner/Options.h"

union SDL_Event;

namespace eng {
class ImmediateGui;
class VirtualInput;
}  // namespace eng

namespace render {

class WindowGame {
 public:
  // Opens the window (--window WxH, else 1280x720) with its renderers and
  // the sound output. The video driver is SDL_VIDEODRIVER when set, else
  // wayland (then x11) with WAYLAND_DISPLAY, else x11; the one in use is
  // logged. Null and a reason in error when no window can be had.
  static std::unique_ptr<WindowGame> open(const runner::Options& options, std::string& error);
  ~WindowGame();
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;

  // Shows `game` from now on: its engine gets the window's input and draw
  // steps. Attach before game.boot(). Attaching another game, or detach(),
  // lets go of this one; a game must not be destroyed while attached except
  // right before the next attach or detach.
  void attach(runner::Game& game);
  void detach();
  runner::Game* game() const { return game_; }

  // Call after every game.step().
  void finishFrame();

  // The frame last drawn, as PNG. False (with a reason) before any frame.
  bool saveScreenshot(const std::string& path, std::string& error) const;
  // Drawing off leaves the window alone: the game only steps (for measuring).
  void setDrawing(bool on) { drawing_ = on; }
  // Waits until the GPU has drawn everything asked for so far. Under the
  // offscreen driver presenting a frame does not wait, and software
  // rendering may drop a frame that nothing read back; measurements wait
  // here so a frame's time is its whole cost.
  void waitForGpu() const;
  // The player closed the window or the game asked to quit.
  bool quitRequested() const;

  // Drawn over everything each frame, after the immediate-mode labels.
  void addOverlay(std::function<void(Renderer2D&)> overlay) { overlays_.push_back(std::move(overlay)); }

  Window& window() { return *window_; }
  // Where the reference canvas sits in the framebuffer this frame.
  CanvasTransform canvas() const;
  // Window pixels (as SDL reports pointer positions) to canvas units.
  glm::vec2 windowToCanvas(glm::vec2 windowPixels) const;
  const eng::ui::PointerInput* pointers() const { return pointers_.get(); }
  const SceneViewStats& sceneStats() const { return scene_.stats(); }
  const MissionControls::Frame& lastMissionControls() const { return lastControls_; }

 private:
  WindowGame() = default;
  void say(const std::string& line) const;
  void inputStep();
  void drawStep();
  void present();
  void handle(const SDL_Event& e);
  void pointerDown(int pointer, glm::vec2 windowPixels);
  void pointerMove(int pointer, glm::vec2 windowPixels, glm::vec2 deltaWindowPixels);
  void pointerUp(int pointer, glm::vec2 windowPixels);
  // The game's virtual input while a mission's player is in play, else null.
  eng::VirtualInput* missionInput() const;
  // No interface control or panel is at the point, only the 3D view (and
  // small read-outs over it).
  bool onTheView(glm::vec2 canvasPoint) const;
  bool onRightPart(glm::vec2 canvasPoint) const;
  void letGoOfTouches();
  void drawGuiLabels(const eng::ImmediateGui& gui);
  void key(const SDL_Event& e);
  void takeF12Screenshot();
  Rect visibleCanvas() const;

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer3D> r3_;
  std::unique_ptr<Renderer2D> r2_;
  std::unique_ptr<SdlAudioOutput> audio_;
  SceneView scene_;
  UiView ui_;
  AdOverlay ads_;
  MissionControls controls_;
  MissionControls::Frame lastControls_;
  std::vector<std::function<void(Renderer2D&)>> overlays_;

  runner::Game* game_ = nullptr;
  std::unique_ptr<eng::ui::PointerInput> pointers_;
  // Pointers that went down where no control was: they look around.
  std::vector<int> lookPointers_;
  // Pointers handed to the mission's virtual input as touches.
  std::vector<int> touchPointers_;
  // Touch fingers by SDL's id, as pointer numbers from 1 (0 is the mouse).
  std::map<std::int64_t, int> fingers_;
  int nextFinger_ = 1;
  // Log lines from before a game was attached (the video and sound drivers).
  mutable std::vector<std::string> early_;
  glm::vec2 mouse_{0.0f};
  bool mouseInside_ = false;
  bool textInput_ = false;
  bool relativeMouse_ = false;

  int listener_ = 0;
  bool drawing_ = true;
  bool frameDrawn_ = false;
  bool drawnThisFrame_ = false;
  bool presentPending_ = false;
  bool screenshotRequested_ = false;
  bool launchBrowser_ = false;
};

// The windowed game from the command line: --window, --frames N (stop after
// N frames), --screenshot FILE (write frame N, or the last frame of a
// script, and exit; without --frames N is 10), --bench-frames N (print the
// median and 95th-percentile frame time over N frames after a short warm-up,
// and exit), --script FILE (the headless script language against the
// windowed game, with the window's own commands added; frames then use the
// fixed --dt step, as headless runs do; `script` is its text, read before the
// window opened). Otherwise frames take the real
// frame time, clamped to 0.1 s. Exit status as the headless game's.
int runWindowGame(const runner::Options& options, const std::optional<std::string>& script);

}  // namespace render
