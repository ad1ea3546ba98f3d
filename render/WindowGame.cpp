// The windowed game.
//
// Sections:
//   1. Opening and attaching: the window, renderers, sound and settings; the engine's hooks
//   2. The frame steps: input, the pointer and settings, drawing (interface
//      recorded first, then the 3D view, then the interface over it), what
//      follows the frame
//   3. Window events: pointers, touches, keys
//   4. Screenshots
//   5. The command-line run: frames, scripts, benchmark frames
#include "render/WindowGame.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/core/Visuals.h"
#include "platform/input/TouchControls.h"
#include "platform/input/VirtualInput.h"
#include "platform/shooter/InputState.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/shooter/CameraRig.h"
#include "render/FrameBench.h"
#include "render/Gl.h"
#include "render/SpriteIcons.h"
#include "render/TestScenes.h"
#include "render/WindowCommands.h"
#include "runner/Arguments.h"
#include "runner/ScriptRunner.h"
#include "runner/SettingsFile.h"

namespace render {

namespace {

constexpr Size kDefaultWindow{1280, 720};
constexpr std::uint64_t kDefaultScreenshotFrame = 10;
constexpr int kBenchWarmUpFrames = 30;
// Frames faster than this wait out the rest when nothing caps them (no
// vertical sync), so an idle menu does not spin a core.
constexpr double kShortestInteractiveFrame = 1.0 / 250.0;
// Interface pieces smaller than this share of the screen (the crosshair,
// read-outs, the minimap) do not stop a press on the 3D view behind them.
constexpr float kLargestHudShare = 0.25f;
// Milliseconds a settings change rests before the file is written.
constexpr std::uint64_t kSettingsRest = 400;

// What stands for the pause button: the menu's and test scenes' "Pause", the
// mission's "PauseButton".
eng::ui::Button* pauseButton(const eng::Engine& engine) {
  if (eng::ui::Button* b = eng::ui::findVisibleButton(engine, "Pause")) return b;
  return eng::ui::findVisibleButton(engine, "PauseButton");
}

TextStyle guiLabelStyle(const eng::GuiLabel& label, float scale) {
  eng::ui::Text text;
  text.align = label.align;
  text.fontSize = static_cast<float>(label.fontSize) / scale;
  TextStyle style = textStyleOf(text, label.color);
  style.wrap = false;
  return style;
}

std::vector<std::string> videoDrivers() {
  if (const char* env = std::getenv("SDL_VIDEODRIVER"); env && *env) return {env};
  if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) return {"wayland", "x11"};
  if (const char* d = std::getenv("DISPLAY"); d && *d) return {"x11"};
  return {""};
}

// The mouse's buttons as the key bindings name them.
std::optional<std::string> mouseButtonName(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return "Mouse Left";
    case SDL_BUTTON_MIDDLE: return "Mouse Middle";
    case SDL_BUTTON_RIGHT: return "Mouse Right";
    case SDL_BUTTON_X1: return "Mouse Back";
    case SDL_BUTTON_X2: return "Mouse Forward";
    default: return std::nullopt;
  }
}

// A key name as the player wrote it, in the keyboard's own spelling ("left
// shift" is "Left Shift"), or nothing when no key or mouse button has it.
std::optional<std::string> keyNameOf(std::string_view written) {
  for (Uint8 b : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_X1, SDL_BUTTON_X2})
    if (std::optional<std::string> name = mouseButtonName(b); name && eng::sameKey(*name, written)) return name;
  const std::string text(written);
  const SDL_Keycode key = SDL_GetKeyFromName(text.c_str());
  if (key == SDLK_UNKNOWN) return std::nullopt;
  return std::string(SDL_GetKeyName(key));
}

// Where F12 puts its pictures: the desktop's pictures folder
// ($XDG_PICTURES_DIR, or the one named in user-dirs.dirs) when it exists,
// else the game's state folder beside the log.
std::filesystem::path picturesFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const char* home = std::getenv("HOME");
  std::string named;
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env) {
    named = env;
  } else {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path base = config && *config == '/' ? fs::path(config) : fs::path(home ? home : "") / ".config";
    std::ifstream dirs(base / "user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
      const std::string key = "XDG_PICTURES_DIR=\"";
      if (!line.starts_with(key) || line.back() != '"') continue;
      named = line.substr(key.size(), line.size() - key.size() - 1);
      if (named.starts_with("$HOME")) named = std::string(home ? home : "") + named.substr(5);
    }
  }
  if (!named.empty() && named.front() == '/' && fs::is_directory(named, ec)) return named;
  return fs::path(runner::defaultLogPath()).parent_path();
}

// Times `frames` frames of `game` (stepped on its fixed step, drawn and
// presented), each followed by a baseline frame.
FrameBench::Summary benchFrames(WindowGame& wg, runner::Game& game, std::uint64_t frames) {
  FrameBench bench(wg.window());
  for (std::uint64_t n = 0; n < frames && !wg.quitRequested(); ++n) {
    bench.timeGameFrame([&] {
      game.step();
      wg.finishFrame();
      wg.present();
    });
    bench.timeBaselineFrame();
  }
  return bench.summary();
}

}  // namespace

// --- 1. Opening and attaching ----------------------------------------------------------

std::unique_ptr<WindowGame> WindowGame::open(const runner::Options& options, std::string& error) {
  std::unique_ptr<WindowGame> wg(new WindowGame());
  WindowGame* self = wg.get();
  const LogFn log = [self](std::string_view line) { self->say(std::string(line)); };

  eng::DesktopSettings& settings = wg->settings_;
  settings.keyName = keyNameOf;
  wg->settingsPath_ = runner::defaultSettingsPath();
  wg->say(runner::loadSettings(wg->settingsPath_, settings));
  wg->savedRevision_ = wg->changeRevision_ = settings.revision();

  WindowOptions wo;
  wo.title = "Commando";
  wo.icon = makeSpriteIcon("emblem", 64);
  // A size asked for on the command line is a plain window of that size.
  wg->rememberPlace_ = !options.window;
  if (options.window) {
    wo.size = Size{options.window->width, options.window->height};
  } else if (const auto& place = settings.window()) {
    wo.size = Size{place->width, place->height};
    if (place->x && place->y) wo.position = glm::ivec2(*place->x, *place->y);
    wo.fullscreen = settings.fullScreen();
  } else {
    wo.size = kDefaultWindow;
    wo.fullscreen = settings.fullScreen();
  }
  // Scripts and measurements run as fast as frames come.
  wo.vsync = settings.verticalSync() && !options.scriptPath && !options.benchFrames;
  wo.log = log;
  std::string reasons;
  for (const std::string& driver : videoDrivers()) {
    wo.videoDriver = driver;
    if (driver == "offscreen" || driver == "dummy") wo.vsync = false;
    std::string why;
    wg->window_ = Window::open(wo, why);
    if (wg->window_) break;
    reasons += (reasons.empty() ? "" : "; ") + why;
  }
  if (!wg->window_) {
    error = reasons;
    return nullptr;
  }
  wg->r3_ = std::make_unique<Renderer3D>(log);
  wg->r2_ = std::make_unique<Renderer2D>(log);
  wg->view_ = std::make_unique<ViewTarget>(log);
  wg->renderScale_ = static_cast<float>(options.renderScale.value_or(kDefaultRenderScale));
  if (wg->renderScale_ < 1.0f) {
    wg->say("3D view drawn at " + std::to_string(static_cast<int>(std::lround(wg->renderScale_ * 100))) +
            "% of the window's size");
  }
  wg->scene_ = SceneView(log);
  wg->audio_ = std::make_unique<SdlAudioOutput>(log);
  wg->listener_ = wg->window_->addEventListener([self](const SDL_Event& e) { self->handle(e); });
  const std::string& driver = wg->window_->videoDriver();
  // Test runs on a virtual screen must not open web pages for real.
  wg->launchBrowser_ = driver != "offscreen" && driver != "dummy";
  wg->fullScreenSetting_ = settings.fullScreen();
  // Only a player's window follows later changes of vertical sync.
  wg->followVsync_ = !options.scriptPath && !options.benchFrames && driver != "offscreen" && driver != "dummy";
  SDL_StopTextInput();
  return wg;
}

WindowGame::~WindowGame() {
  if (window_) {
    rememberPlace();
    saveSettings();
    window_->removeEventListener(listener_);
  }
  if (textInput_) SDL_StopTextInput();
}

void WindowGame::say(const std::string& line) const {
  if (game_) {
    game_->engine().log().write(line);
  } else {
    // Kept for the game's log: each game attached gets them first.
    early_.push_back(line);
  }
}

void WindowGame::attach(runner::Game& game) {
  detach();
  game_ = &game;
  game.useSettings(settings_);
  for (const std::string& line : early_) game.engine().log().write(line);
  pointers_ = std::make_unique<eng::ui::PointerInput>(game.engine());
  registerTestScenes(game.engine());
  game.device().setLaunchBrowser(launchBrowser_);
  runner::Game* g = &game;
  // The hooks check which game they belong to, so a game that is stepped
  // after another took its place draws nothing here.
  game.engine().addHook(eng::FrameStep::Input, [this, g] {
    if (game_ == g) inputStep();
  });
  game.engine().addHook(eng::FrameStep::Draw, [this, g] {
    if (game_ == g) drawStep();
  });
  // Made now, after the window's input hook, so that their own input steps
  // come after it and see this frame's events in this frame.
  eng::VirtualInput::of(game.engine());
  eng::ImmediateGui::of(game.engine()).setDrawn(true);
}

void WindowGame::detach() {
  game_ = nullptr;
  pointers_.reset();
  lookPointers_.clear();
  touchPointers_.clear();
  fingers_.clear();
  controls_.releaseAll();
  if (audio_) audio_->clear();
}

void WindowGame::waitForGpu() const { glFinish(); }

bool WindowGame::quitRequested() const {
  return window_->quitRequested() || (game_ && game_->device().quitRequested());
}

CanvasTransform WindowGame::canvas() const { return CanvasTransform(window_->drawableSize(), CanvasScaling::Fit); }

Rect WindowGame::visibleCanvas() const {
  const Size fb = window_->drawableSize();
  const CanvasTransform t(fb, CanvasScaling::Fit);
  const glm::vec2 topLeft = t.toCanvas(glm::vec2(0.0f));
  const glm::vec2 bottomRight = t.toCanvas(glm::vec2(fb.width, fb.height));
  return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

glm::vec2 WindowGame::windowToCanvas(glm::vec2 windowPixels) const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
  const Size fb = window_->drawableSize();
  // High-density screens have more framebuffer pixels than window pixels.
  const glm::vec2 density(w > 0 ? static_cast<float>(fb.width) / w : 1.0f, h > 0 ? static_cast<float>(fb.height) / h : 1.0f);
  return canvas().toCanvas(windowPixels * density);
}

// --- 2. The frame steps ----------------------------------------------------------------

void WindowGame::present() {
  if (!presentPending_) return;
  window_->swap();
  presentPending_ = false;
}

void WindowGame::inputStep() {
  present();
  window_->pollEvents();
  if (!game_) return;  // an event (a script's restart) may have let go of the game
  if (window_->quitRequested()) game_->device().quit();
  eng::Engine& engine = game_->engine();
  const bool advertUp = game_->ads().screen().kind != eng::AdNetwork::Screen::Kind::None;
  // What lies under a still mouse changes as screens open and close.
  if (mouseInside_ && !advertUp) pointers_->move(eng::ui::PointerInput::kMouse, windowToCanvas(mouse_));

  const bool wantText = pointers_->focused() != nullptr;
  if (wantText != textInput_) {
    wantText ? SDL_StartTextInput() : SDL_StopTextInput();
    textInput_ = wantText;
  }
  holdPointer(wantsPointer());
  applySettings();
  // View rays of the game's cameras match the window's shape; the
  // first-person view has the player's field of view.
  const Size fb = window_->drawableSize();
  if (fb.height > 0) {
    for (eng::Camera* c : engine.findObjectsOfType<eng::Camera>()) {
      c->aspect = static_cast<float>(fb.width) / static_cast<float>(fb.height);
      if (c->object().get<eng::CameraRig>()) c->fieldOfView = settings_.fieldOfView();
    }
  }
  if (eng::ImmediateGui* gui = engine.find<eng::ImmediateGui>()) gui->setScreenSize(fb.width, fb.height);
  lastControls_ = controls_.take();
  feedVirtualInput(*game_, lastControls_);
}

// The view holds the pointer only while the player plays: game time runs,
// the mission's on-screen controls are up, and no panel (a result screen,
// a reward, the rating, the pause panel, an advert) lies over the view.
// (The camera's own request, eng::DeviceServices::pointerLocked, is made
// once when the mission starts and taken back by the first pause, as it is
// for a touch screen; the window goes by what is on the screen instead.)
bool WindowGame::wantsPointer() const {
  if (game_->engine().time().timeScale <= 0.0 || game_->ads().screen().kind != eng::AdNetwork::Screen::Kind::None)
    return false;
  const eng::VirtualInput* input = missionInput();
  if (!input || input->controls().empty()) return false;
  return !panelUp();
}

// Something larger than the read-outs catches the pointer at the middle of
// the screen, where the player aims.
bool WindowGame::panelUp() const {
  const Rect v = visibleCanvas();
  return !onTheView({v.x + v.w * 0.5f, v.y + v.h * 0.5f});
}

void WindowGame::holdPointer(bool hold) {
  if (hold == relativeMouse_) return;
  SDL_SetRelativeMouseMode(hold ? SDL_TRUE : SDL_FALSE);
  relativeMouse_ = hold;
  // Nothing stays pressed or hovered by a mouse that changes hands.
  controls_.key("Mouse Left", false);
  std::erase(lookPointers_, eng::ui::PointerInput::kMouse);
  if (std::erase(touchPointers_, eng::ui::PointerInput::kMouse) > 0)
    if (eng::VirtualInput* input = game_->engine().find<eng::VirtualInput>()) input->touchEnded(eng::ui::PointerInput::kMouse);
  pointers_->cancel(eng::ui::PointerInput::kMouse);
  if (!hold) {
    // The cursor comes back in the middle, where the panel's buttons are.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
    SDL_WarpMouseInWindow(window_->sdlWindow(), w / 2, h / 2);
    mouse_ = glm::vec2(static_cast<float>(w / 2), static_cast<float>(h / 2));
  }
}

// Changes made on the settings pages (or by F11) reach the window; a
// window the command line sized stays as it opened until one is made.
void WindowGame::applySettings() {
  if (settings_.fullScreen() != fullScreenSetting_) {
    fullScreenSetting_ = settings_.fullScreen();
    window_->setFullscreen(fullScreenSetting_);
  }
  if (followVsync_ && settings_.verticalSync() != window_->vsync()) window_->setVsync(settings_.verticalSync());
}

void WindowGame::drawStep() {
  if (!drawing_) return;
  eng::Engine& engine = game_->engine();
  const Size fb = window_->drawableSize();
  // The interface first: what it hides of the 3D view is not drawn, and
  // its fades are laid over what lies below them instead of drawn as passes
  // of their own.
  r2_->begin(fb, CanvasScaling::Fit);
  ui_.draw(engine, pointers_.get(), *r2_, engine.time().unscaledTime);
  ads_.draw(game_->ads(), visibleCanvas(), *r2_);
  const std::optional<Colour> veil = r2_->takeVeil();
  if (r2_->hidesWhatIsBelow()) {
    scene_.drawNothing();
  } else {
    const Size viewSize = view_->begin(fb, renderScale_);
    scene_.draw(engine, *r3_, viewSize, veil.value_or(Colour(0.0f)));
    view_->finish();
  }
  r2_->end();
  drawnThisFrame_ = true;
  frameDrawn_ = true;
}

void WindowGame::finishFrame() {
  const eng::ImmediateGui* gui = game_ ? game_->engine().find<eng::ImmediateGui>() : nullptr;
  const bool labels = gui && !gui->labels().empty();
  if (drawnThisFrame_ && (labels || !overlays_.empty())) {
    r2_->begin(window_->drawableSize(), CanvasScaling::Fit);
    if (labels) drawGuiLabels(*gui);
    for (const auto& overlay : overlays_) overlay(*r2_);
    r2_->end();
  }
  if (drawnThisFrame_ && screenshotRequested_) takeF12Screenshot();
  screenshotRequested_ = false;
  presentPending_ = drawnThisFrame_;
  drawnThisFrame_ = false;
  // The player's volumes; nothing is heard while the window is minimised.
  const float quiet = minimised_ ? 0.0f : 1.0f;
  audio_->setBusGain(eng::AudioBus::Music, settings_.musicVolume() * quiet);
  audio_->setBusGain(eng::AudioBus::Effects, settings_.effectsVolume() * quiet);
  if (game_) audio_->sync(game_->audio(), game_->engine().time().unscaledDeltaTime);
  // A change is written once it has rested a moment (a slider being dragged
  // changes the settings every frame).
  const std::uint64_t now = SDL_GetTicks64();
  if (settings_.revision() != changeRevision_) {
    changeRevision_ = settings_.revision();
    changeSeenAt_ = now;
  }
  if (settings_.revision() != savedRevision_ && now - changeSeenAt_ >= kSettingsRest) saveSettings();
}

void WindowGame::saveSettings() {
  if (settings_.revision() == savedRevision_) return;
  savedRevision_ = settings_.revision();
  std::string error;
  if (!runner::saveSettings(settingsPath_, settings_, error)) say("Settings not saved: " + error);
}

// The windowed size and place, for the next start; not while full screen or
// maximised, whose size is the screen's, nor for a window whose size the
// command line gave (tests, measurements).
void WindowGame::rememberPlace() {
  if (!rememberPlace_) return;
  SDL_Window* w = window_->sdlWindow();
  if ((SDL_GetWindowFlags(w) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
                                SDL_WINDOW_MINIMIZED)) != 0)
    return;
  eng::DesktopSettings::WindowPlace place;
  SDL_GetWindowSize(w, &place.width, &place.height);
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(w, &x, &y);
  place.x = x;
  place.y = y;
  settings_.setWindow(place);
}

void WindowGame::drawGuiLabels(const eng::ImmediateGui& gui) {
  // The labels are placed in window pixels; the 2D renderer works in canvas units.
  const CanvasTransform& t = r2_->canvas();
  for (const eng::GuiLabel& label : gui.labels()) {
    const glm::vec2 at = t.toCanvas({label.rect.x, label.rect.y});
    const Rect rect{at.x, at.y, label.rect.w / t.scale(), label.rect.h / t.scale()};
    r2_->drawText(rect, label.text, guiLabelStyle(label, t.scale()));
  }
}

// --- 3. Window events ------------------------------------------------------------------

eng::VirtualInput* WindowGame::missionInput() const {
  if (!game_) return nullptr;
  eng::Engine& engine = game_->engine();
  eng::VirtualInput* input = engine.find<eng::VirtualInput>();
  return input && engine.findObjectOfType<eng::InputState>() ? input : nullptr;
}

bool WindowGame::onTheView(glm::vec2 canvasPoint) const {
  const eng::Engine& engine = game_->engine();
  eng::GameObject* target = eng::ui::targetAt(engine, canvasPoint);
  if (!target) return true;
  if (eng::ui::selectableAt(engine, canvasPoint)) return false;
  // A dialog, or a picture large enough to be a panel, the target is part of.
  const Rect visible = visibleCanvas();
  for (const eng::GameObject* o = target; o && !o->get<eng::ui::Canvas>(); o = o->parent()) {
    if (const auto* m = o->get<eng::ui::Modal>(); m && m->enabled()) return false;
    const auto* image = o->get<eng::ui::Image>();
    const eng::ui::Rect r = o->get<eng::ui::UiRect>()->rect();
    if ((image || o == target) && r.w * r.h >= kLargestHudShare * visible.w * visible.h) return false;
  }
  return true;
}

bool WindowGame::onRightPart(glm::vec2 canvasPoint) const {
  const Rect visible = visibleCanvas();
  return canvasPoint.x >= visible.x + visible.w * 0.5f;
}

void WindowGame::letGoOfTouches() {
  eng::VirtualInput* input = game_ ? game_->engine().find<eng::VirtualInput>() : nullptr;
  if (input) {
    for (int id : touchPointers_) input->touchEnded(id);
  }
  touchPointers_.clear();
}

void WindowGame::handle(const SDL_Event& e) {
  if (!game_) return;
  switch (e.type) {
    case SDL_WINDOWEVENT:
      windowEvent(e);
      break;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger: handled as a touch
      game_->device().setTouchInput(false);
      if (relativeMouse_) {
        controls_.mouseLook(glm::vec2(e.motion.xrel, e.motion.yrel));
        break;
      }
      const glm::vec2 p(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      const glm::vec2 delta = p - mouse_;
      mouse_ = p;
      mouseInside_ = true;
      pointerMove(eng::ui::PointerInput::kMouse, p, delta);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID) mouseButton(e);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      game_->device().setTouchInput(true);
      int w = 0;
      int h = 0;
      SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
      const glm::vec2 p(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
      const glm::vec2 delta(e.tfinger.dx * static_cast<float>(w), e.tfinger.dy * static_cast<float>(h));
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (it == fingers_.end()) it = fingers_.emplace(e.tfinger.fingerId, nextFinger_++).first;
        pointerDown(it->second, p);
      } else if (it != fingers_.end()) {
        if (e.type == SDL_FINGERMOTION) {
          pointerMove(it->second, p, delta);
        } else {
          pointerUp(it->second, p);
          fingers_.erase(it);
        }
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e);
      break;
    case SDL_TEXTINPUT:
      if (pointers_->focused()) pointers_->typeText(e.text.text);
      break;
    default:
      break;
  }
}

void WindowGame::windowEvent(const SDL_Event& e) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      // The player may not come back: the save must be safe now. Nothing
      // stays held or pressed while the window is away.
      game_->flush();
      controls_.releaseAll();
      letGoOfTouches();
      for (const auto& [sdlId, id] : fingers_) pointers_->cancel(id);
      fingers_.clear();
      pointers_->cancel(eng::ui::PointerInput::kMouse);
      lookPointers_.clear();
      settings_.cancelCapture();
      // A mission does not play on while the player is away.
      if (missionInput() && game_->ads().screen().kind == eng::AdNetwork::Screen::Kind::None)
        if (eng::ui::Button* pause = pauseButton(game_->engine())) pause->press();
      holdPointer(false);
      break;
    }
    case SDL_WINDOWEVENT_LEAVE:
      mouseInside_ = false;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      say("Window minimised: the sound is muted");
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      if (minimised_) say("Window back: the sound plays again");
      minimised_ = false;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MOVED:
      rememberPlace();
      break;
    default:
      break;
  }
}

void WindowGame::mouseButton(const SDL_Event& e) {
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  game_->device().setTouchInput(false);
  const std::optional<std::string> name = mouseButtonName(e.button.button);
  if (down && settings_.capturing()) {
    // On the controls page a button other than the left one is the new
    // binding; the left one lets the page be used (and stops waiting).
    if (e.button.button != SDL_BUTTON_LEFT && name) {
      settings_.captured(*name);
      return;
    }
    settings_.cancelCapture();
  }
  if (relativeMouse_) {
    // The view holds the pointer (a mission in play): there is no cursor on
    // the screen, the mouse turns the view and its buttons do what they are
    // bound to (the left one fires).
    if (name) controls_.key(*name, down);
    return;
  }
  if (e.button.button != SDL_BUTTON_LEFT) return;
  const glm::vec2 p(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
  mouse_ = p;
  mouseInside_ = true;
  if (down) {
    pointerDown(eng::ui::PointerInput::kMouse, p);
  } else {
    pointerUp(eng::ui::PointerInput::kMouse, p);
  }
}

void WindowGame::pointerDown(int pointer, glm::vec2 windowPixels) {
  const glm::vec2 p = windowToCanvas(windowPixels);
  if (ads_.press(game_->ads(), visibleCanvas(), pointer, p)) return;
  if (eng::VirtualInput* input = missionInput()) {
    // In a mission: an on-screen touch control (the joystick, FIRE...) takes
    // the pointer until it lifts, as a finger on a phone; not where a panel
    // or another control of the interface lies over it.
    const auto& controls = input->controls();
    const eng::GameObject* top = eng::ui::targetAt(game_->engine(), p);
    auto mine = [top](const eng::TouchControl* c) {
      for (const eng::GameObject* o = top; o; o = o->parent())
        if (o == &c->object()) return true;
      return top == nullptr;
    };
    if (std::any_of(controls.begin(), controls.end(),
                    [&](eng::TouchControl* c) { return c->acceptsTouch(p) && mine(c); })) {
      input->touchBegan(pointer, p);
      touchPointers_.push_back(pointer);
      return;
    }
    if (onTheView(p)) {
      // On the 3D view the mouse button fires; on the right half of the
      // screen a drag turns the view, as a finger's does.
      if (pointer == eng::ui::PointerInput::kMouse) controls_.key("Mouse Left", true);
      if (onRightPart(p)) {
        input->touchBegan(pointer, p);
        touchPointers_.push_back(pointer);
      }
    }
    pointers_->press(pointer, p);
    return;
  }
  // A press where no control is starts a look drag, as a finger on a phone.
  if (!eng::ui::targetAt(game_->engine(), p)) lookPointers_.push_back(pointer);
  pointers_->press(pointer, p);
}

void WindowGame::pointerMove(int pointer, glm::vec2 windowPixels, glm::vec2 deltaWindowPixels) {
  if (ads_.holds(pointer)) return;
  if (std::find(touchPointers_.begin(), touchPointers_.end(), pointer) != touchPointers_.end()) {
    if (eng::VirtualInput* input = game_->engine().find<eng::VirtualInput>())
      input->touchMoved(pointer, windowToCanvas(windowPixels));
    if (pointer != eng::ui::PointerInput::kMouse) return;
  }
  if (std::find(lookPointers_.begin(), lookPointers_.end(), pointer) != lookPointers_.end()) {
    controls_.look(deltaWindowPixels * (windowToCanvas(glm::vec2(1.0f)) - windowToCanvas(glm::vec2(0.0f))));
  }
  if (game_->ads().screen().kind != eng::AdNetwork::Screen::Kind::None) return;
  pointers_->move(pointer, windowToCanvas(windowPixels));
}

void WindowGame::pointerUp(int pointer, glm::vec2 windowPixels) {
  std::erase(lookPointers_, pointer);
  if (pointer == eng::ui::PointerInput::kMouse) controls_.key("Mouse Left", false);
  if (std::erase(touchPointers_, pointer) > 0)
    if (eng::VirtualInput* input = game_->engine().find<eng::VirtualInput>()) input->touchEnded(pointer);
  const glm::vec2 p = windowToCanvas(windowPixels);
  const bool advertUp = game_->ads().screen().kind != eng::AdNetwork::Screen::Kind::None;
  if (ads_.holds(pointer) || advertUp) {
    ads_.release(game_->ads(), visibleCanvas(), pointer, p);
    pointers_->cancel(pointer);
    return;
  }
  pointers_->release(pointer, p);
}

void WindowGame::key(const SDL_Event& e) {
  const bool down = e.type == SDL_KEYDOWN;
  const bool fresh = down && e.key.repeat == 0;
  game_->device().setTouchInput(false);
  const std::string name = SDL_GetKeyName(e.key.keysym.sym);
  if (settings_.capturing()) {
    // The controls page waits for the key of an action.
    if (fresh && !name.empty()) settings_.captured(name);
    return;
  }
  const std::optional<eng::Action> action = settings_.actionOf(name);
  if (fresh && action == eng::Action::FullScreen) {
    window_->toggleFullscreen();
    settings_.setFullScreen(window_->fullscreen());
    fullScreenSetting_ = settings_.fullScreen();
    return;
  }
  if (fresh && action == eng::Action::Screenshot) {
    screenshotRequested_ = true;
    return;
  }
  const SDL_Keycode k = e.key.keysym.sym;
  if (pointers_->focused()) {
    // Typing into a field steers nothing else.
    if (!down) return;
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER || (fresh && k == SDLK_ESCAPE)) {
      pointers_->endEdit();
    } else if (k == SDLK_BACKSPACE) {
      pointers_->erase();
    }
    return;
  }
  if (action == eng::Action::Pause) {
    if (fresh) pressBack();
    return;
  }
  if (e.key.repeat == 0) controls_.key(name, down);
}

// The pause key: in a mission it pauses, and on the pause panel (or its
// settings) it goes back; elsewhere it presses the scene's pause button.
void WindowGame::pressBack() {
  if (game_->ads().screen().kind != eng::AdNetwork::Screen::Kind::None) return;
  eng::Engine& engine = game_->engine();
  for (const char* back : {"MissionCanvas/SettingsPanel/BackButton", "MissionCanvas/PausePanel/ResumeButton"}) {
    eng::GameObject* o = engine.findPath(back);
    eng::ui::Button* b = o ? o->get<eng::ui::Button>() : nullptr;
    if (b && b->usable()) {
      b->press();
      return;
    }
  }
  if (eng::ui::Button* pause = pauseButton(engine)) pause->press();
}

// --- 4. Screenshots --------------------------------------------------------------------

bool WindowGame::saveScreenshot(const std::string& path, std::string& error) const {
  if (!frameDrawn_) {
    error = "no frame has been drawn yet";
    return false;
  }
  return window_->saveScreenshot(path, error);
}

void WindowGame::takeF12Screenshot() {
  namespace fs = std::filesystem;
  const fs::path folder = picturesFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", std::localtime(&now));
  const std::string stem = "commando-" + std::string(stamp);
  fs::path file = folder / (stem + ".png");
  for (int n = 2; fs::exists(file, ec); ++n) file = folder / (stem + "-" + std::to_string(n) + ".png");
  std::string error;
  if (saveScreenshot(file.string(), error)) {
    say("Screenshot saved to " + file.string());
  } else {
    say("Screenshot failed: " + error);
  }
}

// --- 5. The command-line run -----------------------------------------------------------

int runWindowGame(const runner::Options& options, const std::optional<std::string>& script) {
  std::string error;
  std::unique_ptr<WindowGame> wg = WindowGame::open(options, error);
  if (!wg) {
    std::cerr << "commando: could not open the game window: " << error << '\n';
    return 1;
  }
  auto finishWithScreenshot = [&](int status) {
    if (!options.screenshotPath) return status;
    std::string why;
    if (!wg->saveScreenshot(*options.screenshotPath, why)) {
      std::cerr << "commando: " << why << '\n';
      return status != 0 ? status : 1;
    }
    return status;
  };
  // Bench frames are presented as they are timed, which leaves the back
  // buffer undefined: a screenshot needs the last frame drawn once more.
  auto benchAndRedraw = [&](runner::Game& game, std::uint64_t frames) {
    const FrameBench::Summary bench = benchFrames(*wg, game, frames);
    if (options.screenshotPath) {
      game.step();
      wg->finishFrame();
    }
    return bench;
  };

  if (script) {
    runner::ScriptRunner scripts(
        [&] {
          wg->detach();
          auto game = std::make_unique<runner::Game>(options, &std::cout);
          wg->attach(*game);
          return game;
        },
        std::cout);
    registerWindowCommands(scripts.commands(), *wg);
    scripts.setAfterFrame([&](runner::Game&) { wg->finishFrame(); });
    std::optional<FrameBench::Summary> bench;
    if (options.benchFrames) {
      scripts.setAfterLastLine([&](runner::Game& game) { bench = benchAndRedraw(game, *options.benchFrames); });
    }
    const int status = scripts.run(*script);
    wg->detach();
    if (bench) std::printf("%s\n", FrameBench::line(*bench).c_str());
    return finishWithScreenshot(status);
  }

  runner::Game game(options, &std::cout);
  wg->attach(game);
  game.boot();

  if (options.benchFrames) {
    benchFrames(*wg, game, kBenchWarmUpFrames);
    const FrameBench::Summary bench = benchAndRedraw(game, *options.benchFrames);
    game.flush();
    std::printf("%s\n", FrameBench::line(bench).c_str());
    const int status = finishWithScreenshot(0);
    wg->detach();
    return status;
  }

  using Clock = std::chrono::steady_clock;
  std::optional<std::uint64_t> frames;  // unset: until the player quits
  if (options.frames) {
    frames = *options.frames;
  } else if (options.screenshotPath) {
    frames = kDefaultScreenshotFrame;
  }
  auto last = Clock::now();
  double dt = runner::kDefaultStep;
  for (std::uint64_t n = 0; (!frames || n < *frames) && !wg->quitRequested(); ++n) {
    const auto start = Clock::now();
    game.step(dt);
    wg->finishFrame();
    const auto end = Clock::now();
    if (!options.frames) {
      // The player's frame-rate cap, and never faster than the shortest frame.
      const int cap = wg->settings().frameRateCap();
      const double shortest = cap > 0 ? 1.0 / cap : kShortestInteractiveFrame;
      const double took = std::chrono::duration<double>(end - start).count();
      if (took < shortest) std::this_thread::sleep_for(std::chrono::duration<double>(shortest - took));
    }
    const auto now = Clock::now();
    dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, runner::limits::kStep.max);
    last = now;
  }
  game.flush();
  const int status = finishWithScreenshot(0);
  wg->detach();
  return status;
}

}  // namespace render
