// The game in a desktop window: the window, the 3D and interface drawing,
// the pointer, touch and keyboard input, the sound, and screenshots, around
// one runner::Game. The drawing and where pointers and keys land are the
// game screen's (render::GameScreen), which the browser's page shares; the
// window, its events, the sound device, the settings file and the held
// pointer are the window's.
//
// Where the window works in the engine's frame (see platform/core/Engine.h):
//  - Input step (2): the previous frame is presented, then window events are
//    read: mouse and touches go to the advert layer or the interface
//    (eng::ui::PointerInput), keys to the interface, the window or the
//    mission controls, by the key bindings of the desktop settings. In a
//    mission a pointer that goes down on an on-screen touch control
//    (joystick, FIRE...) that the interface shows on top is that control's
//    touch in the virtual input; on the 3D view the left button fires and a
//    drag on the right half of the screen turns the view. While the view
//    holds the pointer (a mission played with no panel up: wantsPointer)
//    the mouse has no cursor: its movement is the mouse look and its buttons
//    are keys like any other, wherever it is. The frame's keys are then
//    handed to the virtual input (feedVirtualInput), whose own input step
//    comes after the window's; the window applies changed settings.
//  - Draw step (8): every canvas is recorded, then the 3D view is drawn
//    (unless the interface hides all of it) at the render scale and scaled
//    up, with a fade that lies over it folded into its shading, then the
//    canvases are drawn over it at full resolution; all into the back
//    buffer by a hook on the engine, not after step(). The frame is then
//    drawn as the frame's updates, sequences and delayed calls left it and
//    before its deferred destroys and scene load, so what is destroyed this
//    frame is still seen this frame and a scene loaded at the end of a frame
//    is first drawn once its components have started.
//  - After step() (finishFrame): what comes after the frame's immediate-mode
//    pass (onGui): its labels (eng::ImmediateGui, placed in window pixels),
//    then the overlays; a requested screenshot, the sound at the player's
//    volumes, and the settings file once a change has rested.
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

#include "platform/services/DesktopSettings.h"
#include "platform/ui/PointerInput.h"
#include "render/GameScreen.h"
#include "render/MissionControls.h"
#include "render/Renderer2D.h"
#include "render/SceneView.h"
#include "render/SdlAudioOutput.h"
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
  // Opens the window with its renderers and the sound output, after reading
  // the desktop settings file (runner::defaultSettingsPath()): --window WxH,
  // else the size and place the window had last time, else 1280x720; full
  // screen and vertical sync as the settings say. The video driver is
  // SDL_VIDEODRIVER when set, else wayland (then x11) with WAYLAND_DISPLAY,
  // else x11; the one in use is logged. Null and a reason in error when no
  // window can be had.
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
  // Shows the frame drawn last, which the next frame's input step does
  // otherwise; for measuring, so that a frame's time includes it.
  void present();
  // Writes the settings file now if anything changed (the window's place
  // too); also done on its own a moment after each change, and on closing.
  void saveSettings();
  eng::DesktopSettings& settings() { return settings_; }
  // Whether the view holds the pointer (no cursor; the mouse looks and fires):
  // only while a mission is played with no panel up.
  bool viewHoldsPointer() const { return relativeMouse_; }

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
  void addOverlay(std::function<void(Renderer2D&)> overlay) { screen_->addOverlay(std::move(overlay)); }

  Window& window() { return *window_; }
  const SdlAudioOutput& audio() const { return *audio_; }
  GameScreen& screen() { return *screen_; }
  // Where the reference canvas sits in the framebuffer this frame.
  CanvasTransform canvas() const { return screen_->canvas(); }
  // Window pixels (as SDL reports pointer positions) to canvas units.
  glm::vec2 windowToCanvas(glm::vec2 windowPixels) const { return screen_->toCanvas(windowPixels); }
  const eng::ui::PointerInput* pointers() const { return screen_->pointers(); }
  const SceneViewStats& sceneStats() const { return screen_->sceneStats(); }
  const MissionControls::Frame& lastMissionControls() const { return screen_->lastMissionControls(); }
  // The share of the window's size the 3D view is drawn at: --render-scale,
  // else the renderer's default (see defaultRenderScale).
  float renderScale() const { return screen_->renderScale(); }
  void setRenderScale(float scale) { screen_->setRenderScale(scale); }

 private:
  WindowGame() = default;
  void say(const std::string& line) const;
  void sizeScreen();
  void inputStep();
  void drawStep();
  void handle(const SDL_Event& e);
  void key(const SDL_Event& e);
  void windowEvent(const SDL_Event& e);
  void holdPointer(bool hold);
  void applySettings();
  void rememberPlace();
  void takeF12Screenshot();

  std::unique_ptr<Window> window_;
  std::unique_ptr<SdlAudioOutput> audio_;
  eng::DesktopSettings settings_;
  std::unique_ptr<GameScreen> screen_;
  std::string settingsPath_;
  std::uint64_t savedRevision_ = 0;
  std::uint64_t changeSeenAt_ = 0;  // SDL ticks of the last change not yet written
  std::uint64_t changeRevision_ = 0;
  runner::Game* game_ = nullptr;
  // Touch fingers by SDL's id, as pointer numbers from 1 (0 is the mouse).
  std::map<std::int64_t, int> fingers_;
  int nextFinger_ = 1;
  // Log lines from before a game was attached (the video and sound drivers).
  mutable std::vector<std::string> early_;
  bool textInput_ = false;
  bool relativeMouse_ = false;
  bool minimised_ = false;

  int listener_ = 0;
  bool drawing_ = true;
  bool frameDrawn_ = false;
  bool drawnThisFrame_ = false;
  bool presentPending_ = false;
  bool screenshotRequested_ = false;
  bool launchBrowser_ = false;
  bool followVsync_ = false;
  bool rememberPlace_ = false;
  bool fullScreenSetting_ = false;  // the full-screen setting the window last followed
};

// The windowed game from the command line: --window, --frames N (stop after
// N frames), --screenshot FILE (write frame N, or the last frame of a
// script, and exit; without --frames N is 10), --script FILE (the headless
// script language against the windowed game, with the window's own commands
// added; frames then use the fixed --dt step, as headless runs do; `script`
// is its text, read before the window opened), --bench-frames N (time N
// frames, each followed by a baseline frame (see FrameBench), and print
// "frame median X ms, p95 Y ms; baseline median Z ms; ratio R"; the frames
// are those after the script's last line, else those after a short
// warm-up, on the fixed --dt step). Otherwise frames take the real frame
// time, clamped to 0.1 s. Exit status as the headless game's.
int runWindowGame(const runner::Options& options, const std::optional<std::string>& script);

}  // namespace render
