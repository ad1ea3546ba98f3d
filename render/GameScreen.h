// The game on a screen, whatever shows it: a desktop window (WindowGame, SDL)
// or a page (web/BrowserGame, the browser). It draws the game's frame into
// the current OpenGL framebuffer and routes what the player does to where a
// finger, the mouse or a key would land: the advert layer, the interface,
// and in a mission the on-screen touch controls, the 3D view and the
// mission controls (by the key bindings of the settings). What differs
// between the platforms (the window or canvas and its events, the sound
// device, full screen, how the pointer is held, the settings' keeping)
// stays with them.
//
// Where it works in the engine's frame (see platform/core/Engine.h):
//  - Input step (2): the platform hands over the events it collected since
//    the last frame (pointerDown, key, mouseButton, ...), holds the pointer
//    or lets it go as wantsPointer() says (setPointerHeld), then calls
//    inputStep, which sizes the cameras and the immediate-mode interface to
//    the screen and hands the frame's keys to the virtual input
//    (feedVirtualInput), whose own input step comes after.
//  - Draw step (8): drawStep records every canvas, then draws the 3D view
//    (unless the interface hides all of it) at the render scale, with
//    nothing shaded under the interface's opaque panels and a fade that
//    lies over it folded into its shading, scales it up, then draws the
//    canvases over it at full resolution.
//  - After step(): finishFrame draws the immediate-mode labels (placed in
//    framebuffer pixels) and the overlays.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/services/DesktopSettings.h"
#include "platform/ui/PointerInput.h"
#include "render/AdOverlay.h"
#include "render/MissionControls.h"
#include "render/Renderer2D.h"
#include "render/Renderer3D.h"
#include "render/SceneView.h"
#include "render/UiView.h"
#include "render/ViewTarget.h"
#include "runner/Game.h"

namespace eng {
class ImmediateGui;
class VirtualInput;
}  // namespace eng

namespace render {

class GameScreen {
 public:
  // Needs the OpenGL context current for its whole life; `settings` (the
  // platform's) must outlive it.
  GameScreen(eng::DesktopSettings& settings, LogFn log);
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  // Shows `game` from now on (call before game.boot()): the game gets the
  // settings; the owner adds the engine hooks that call inputStep and
  // drawStep. detach() lets go of it.
  void attach(runner::Game& game);
  void detach();
  runner::Game* game() const { return game_; }

  // The screen in the pixels pointer positions come in (window or CSS
  // pixels) and in framebuffer pixels (more of them on a dense screen).
  void setSize(Size screen, Size framebuffer);
  Size framebuffer() const { return framebuffer_; }

  // The share of the framebuffer's size the 3D view is drawn at (up to 1);
  // until set, the default for the context's renderer (defaultRenderScale).
  float renderScale() const { return renderScale_; }
  void setRenderScale(float scale) { renderScale_ = scale; }

  void inputStep();
  void drawStep();
  void finishFrame();
  // Drawn over everything each frame, after the immediate-mode labels.
  void addOverlay(std::function<void(Renderer2D&)> overlay) { overlays_.push_back(std::move(overlay)); }

  // --- what the player does -------------------------------------------------
  // Pointers by number (eng::ui::PointerInput::kMouse is the mouse, fingers
  // from 1), at positions in screen pixels.
  void pointerDown(int pointer, glm::vec2 at);
  void pointerMove(int pointer, glm::vec2 at, glm::vec2 moved);
  void pointerUp(int pointer, glm::vec2 at);
  // The mouse over the screen with no button down, or gone from it.
  void mouseMoved(glm::vec2 at);
  void mouseLeft() { mouseInside_ = false; }
  // A mouse button by its key name ("Mouse Left", "Mouse Right"...): on the
  // controls page a new binding; while the view holds the pointer a key like
  // any other; else the left one is the mouse pointer going down or up at `at`.
  void mouseButton(const std::string& name, bool down, glm::vec2 at);
  // The mouse moved while the view holds the pointer, in mouse counts.
  void mouseLook(glm::vec2 counts) { controls_.mouseLook(counts); }
  // A key by its name ("W", "Space", "Return"); `fresh` when it went down
  // and is no repeat. The platform handles its own actions (full screen, a
  // screenshot) first. On the controls page a new binding; with a field in
  // focus, typing; the pause action goes back; else the mission controls.
  void key(const std::string& name, bool down, bool fresh);
  void typeText(const std::string& utf8);
  // The pause action: in a mission it pauses, on the pause panel (or its
  // settings) it goes back; elsewhere it presses the scene's pause button.
  void pressBack();
  // The player looked away (the window lost focus, the page was hidden):
  // the save is made safe, nothing stays held or pressed, a mission in play
  // pauses.
  void letGoOfEverything();

  // --- the pointer ---------------------------------------------------------------
  // Whether the view should hold the pointer (no cursor; the mouse looks and
  // fires): only while the player plays, with no panel over the view.
  bool wantsPointer() const;
  bool pointerHeld() const { return pointerHeld_; }
  // The platform took the pointer or gave it back: nothing stays pressed or
  // hovered by a mouse that changes hands.
  void setPointerHeld(bool held);

  MissionControls& controls() { return controls_; }
  const MissionControls::Frame& lastMissionControls() const { return lastControls_; }
  eng::ui::PointerInput* pointers() const { return pointers_.get(); }
  eng::DesktopSettings& settings() { return settings_; }
  bool advertUp() const;
  // The game's virtual input while a mission's player is in play, else null.
  eng::VirtualInput* missionInput() const;

  // Where the reference canvas sits in the framebuffer.
  CanvasTransform canvas() const { return CanvasTransform(framebuffer_, CanvasScaling::Fit); }
  // The part of the reference canvas on the screen.
  Rect visibleCanvas() const;
  glm::vec2 toCanvas(glm::vec2 screenPixels) const;
  // A rectangle of the reference canvas in screen pixels.
  Rect toScreen(const Rect& canvasRect) const;
  const SceneViewStats& sceneStats() const { return scene_.stats(); }

 private:
  // No interface control or panel is at the point, only the 3D view (and
  // small read-outs over it).
  bool onTheView(glm::vec2 canvasPoint) const;
  bool onRightPart(glm::vec2 canvasPoint) const;
  bool panelUp() const;
  glm::vec2 density() const;
  void letGoOfTouches();
  void drawGuiLabels(const eng::ImmediateGui& gui);
  // What the interface's opaque panels cover of a view of `view` pixels.
  void coverView(Size view);

  eng::DesktopSettings& settings_;
  Renderer3D r3_;
  Renderer2D r2_;
  ViewTarget view_;
  float renderScale_ = 1.0f;  // see defaultRenderScale
  SceneView scene_;
  UiView ui_;
  AdOverlay ads_;
  MissionControls controls_;
  MissionControls::Frame lastControls_;
  std::vector<std::function<void(Renderer2D&)>> overlays_;
  std::vector<Rect> covered_;  // kept from frame to frame, see coverView

  runner::Game* game_ = nullptr;
  std::unique_ptr<eng::ui::PointerInput> pointers_;
  // Pointers that went down where no control was: they look around.
  std::vector<int> lookPointers_;
  // Pointers handed to the mission's virtual input as touches.
  std::vector<int> touchPointers_;
  // Pointers that are down now.
  std::set<int> down_;
  Size screen_{1, 1};
  Size framebuffer_{1, 1};
  glm::vec2 mouse_{0.0f};
  bool mouseInside_ = false;
  bool pointerHeld_ = false;
  bool drawnThisFrame_ = false;
};

}  // namespace render
