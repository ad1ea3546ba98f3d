// The windowed game. Sections: opening and attaching; the frame steps; window
// events (pointers, touches, keys); screenshots; the command-line run.
#include "render/WindowGame.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "platform/core/Visuals.h"
#include "platform/input/TouchControls.h"
#include "platform/input/VirtualInput.h"
#include "platform/shooter/InputState.h"
#include "platform/ui/ImmediateGui.h"
#include "render/Gl.h"
#include "render/TestScenes.h"
#include "render/WindowCommands.h"
#include "runner/Arguments.h"
#include "runner/ScriptRunner.h"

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

// The value below which `share` of the sorted samples lie.
double percentile(std::vector<double> sorted, double share) {
  if (sorted.empty()) return 0.0;
  std::sort(sorted.begin(), sorted.end());
  const double index = share * static_cast<double>(sorted.size() - 1);
  const auto lo = static_cast<std::size_t>(index);
  const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
  return sorted[lo] + (sorted[hi] - sorted[lo]) * (index - static_cast<double>(lo));
}

}  // namespace

// --- opening and attaching --------------------------------------------------------

std::unique_ptr<WindowGame> WindowGame::open(const runner::Options& options, std::string& error) {
  std::unique_ptr<WindowGame> wg(new WindowGame());
  WindowGame* self = wg.get();
  const LogFn log = [self](std::string_view line) { self->say(std::string(line)); };

  WindowOptions wo;
  wo.title = "Commando";
  wo.size = options.window ? Size{options.window->width, options.window->height} : kDefaultWindow;
  wo.vsync = !options.scriptPath && !options.benchFrames;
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
  wg->scene_ = SceneView(log);
  wg->audio_ = std::make_unique<SdlAudioOutput>(log);
  wg->listener_ = wg->window_->addEventListener([self](const SDL_Event& e) { self->handle(e); });
  const std::string& driver = wg->window_->videoDriver();
  // Test runs on a virtual screen must not open web pages for real.
  wg->launchBrowser_ = driver != "offscreen" && driver != "dummy";
  SDL_StopTextInput();
  return wg;
}

WindowGame::~WindowGame() {
  if (window_) window_->removeEventListener(listener_);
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
  eng::ImmediateGui::of(game.engine());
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

// --- the frame steps ---------------------------------------------------------------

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
  const bool locked = game_->device().pointerLocked();
  if (locked != relativeMouse_) {
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    relativeMouse_ = locked;
  }
  // View rays of the game's cameras match the window's shape.
  const Size fb = window_->drawableSize();
  if (fb.height > 0) {
    for (eng::Camera* c : engine.findObjectsOfType<eng::Camera>()) {
      c->aspect = static_cast<float>(fb.width) / static_cast<float>(fb.height);
    }
  }
  if (eng::ImmediateGui* gui = engine.find<eng::ImmediateGui>()) gui->setScreenSize(fb.width, fb.height);
  lastControls_ = controls_.take();
  feedVirtualInput(*game_, lastControls_);
}

void WindowGame::drawStep() {
  if (!drawing_) return;
  eng::Engine& engine = game_->engine();
  const Size fb = window_->drawableSize();
  scene_.draw(engine, *r3_, fb);
  r2_->begin(fb, CanvasScaling::Fit);
  ui_.draw(engine, pointers_.get(), *r2_, engine.time().unscaledTime);
  ads_.draw(game_->ads(), visibleCanvas(), *r2_);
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
  if (game_) audio_->sync(game_->audio(), game_->engine().time().unscaledDeltaTime);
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

// --- window events -------------------------------------------------------------------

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
  const eng::ui::Rect r = target->get<eng::ui::UiRect>()->rect();
  const Rect visible = visibleCanvas();
  return r.w * r.h < kLargestHudShare * visible.w * visible.h;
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
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The player may not come back: the save must be safe now. Nothing
        // stays held or pressed while the window is away.
        game_->flush();
        controls_.releaseAll();
        letGoOfTouches();
        for (const auto& [sdlId, id] : fingers_) pointers_->cancel(id);
        fingers_.clear();
        pointers_->cancel(eng::ui::PointerInput::kMouse);
        lookPointers_.clear();
        // A mission does not play on while the player is away.
        if (missionInput() && game_->ads().screen().kind == eng::AdNetwork::Screen::Kind::None)
          if (eng::ui::Button* pause = pauseButton(game_->engine())) pause->press();
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        mouseInside_ = false;
      }
      break;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger: handled as a touch
      if (relativeMouse_) {
        controls_.look(glm::vec2(e.motion.xrel, e.motion.yrel) / canvas().scale());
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
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (relativeMouse_ && missionInput()) {
        // The game holds the pointer (a mission in play): there is no cursor
        // on the screen, the mouse turns the view and its button fires.
        controls_.mouseFire(e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      const glm::vec2 p(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      mouse_ = p;
      mouseInside_ = true;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        pointerDown(eng::ui::PointerInput::kMouse, p);
      } else {
        pointerUp(eng::ui::PointerInput::kMouse, p);
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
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

void WindowGame::pointerDown(int pointer, glm::vec2 windowPixels) {
  const glm::vec2 p = windowToCanvas(windowPixels);
  if (ads_.press(game_->ads(), visibleCanvas(), pointer, p)) return;
  if (eng::VirtualInput* input = missionInput()) {
    // In a mission: an on-screen touch control (the joystick, FIRE...) takes
    // the pointer until it lifts, as a finger on a phone.
    const auto& controls = input->controls();
    if (std::any_of(controls.begin(), controls.end(), [&](eng::TouchControl* c) { return c->acceptsTouch(p); })) {
      input->touchBegan(pointer, p);
      touchPointers_.push_back(pointer);
      return;
    }
    if (onTheView(p)) {
      // On the 3D view the mouse button fires; on the right half of the
      // screen a drag turns the view, as a finger's does.
      if (pointer == eng::ui::PointerInput::kMouse) controls_.mouseFire(true);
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
  if (pointer == eng::ui::PointerInput::kMouse) controls_.mouseFire(false);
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
  const SDL_Keycode k = e.key.keysym.sym;
  if (fresh && k == SDLK_F11) {
    window_->toggleFullscreen();
    return;
  }
  if (fresh && k == SDLK_F12) {
    screenshotRequested_ = true;
    return;
  }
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
  if (fresh && k == SDLK_ESCAPE) {
    if (game_->ads().screen().kind != eng::AdNetwork::Screen::Kind::None) return;
    if (eng::ui::Button* pause = pauseButton(game_->engine())) pause->press();
    return;
  }
  if (e.key.repeat == 0) controls_.key(k, down);
}

// --- screenshots -------------------------------------------------------------------------

bool WindowGame::saveScreenshot(const std::string& path, std::string& error) const {
  if (!frameDrawn_) {
    error = "no frame has been drawn yet";
    return false;
  }
  return window_->saveScreenshot(path, error);
}

void WindowGame::takeF12Screenshot() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(runner::defaultLogPath()).parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  fs::path file = folder / ("screenshot-" + std::string(stamp) + ".png");
  for (int n = 2; fs::exists(file, ec); ++n) file = folder / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  std::string error;
  if (saveScreenshot(file.string(), error)) {
    say("Screenshot saved to " + file.string());
  } else {
    say("Screenshot failed: " + error);
  }
}

// --- the command-line run --------------------------------------------------------------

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
    const int status = scripts.run(*script);
    wg->detach();
    return finishWithScreenshot(status);
  }

  runner::Game game(options, &std::cout);
  wg->attach(game);
  game.boot();

  using Clock = std::chrono::steady_clock;
  const bool bench = options.benchFrames.has_value();
  std::optional<std::uint64_t> frames;  // unset: until the player quits
  if (bench) {
    frames = *options.benchFrames + kBenchWarmUpFrames;
  } else if (options.frames) {
    frames = *options.frames;
  } else if (options.screenshotPath) {
    frames = kDefaultScreenshotFrame;
  }
  std::vector<double> times;
  auto last = Clock::now();
  double dt = runner::kDefaultStep;
  for (std::uint64_t n = 0; (!frames || n < *frames) && !wg->quitRequested(); ++n) {
    const auto start = Clock::now();
    game.step(dt);
    wg->finishFrame();
    if (bench) wg->waitForGpu();
    const auto end = Clock::now();
    if (bench && n >= static_cast<std::uint64_t>(kBenchWarmUpFrames)) {
      // Present the frame too: it belongs to the frame's cost.
      times.push_back(std::chrono::duration<double, std::milli>(end - last).count());
    }
    if (!bench && !options.frames && std::chrono::duration<double>(end - start).count() < kShortestInteractiveFrame) {
      SDL_Delay(static_cast<Uint32>(kShortestInteractiveFrame * 1000.0));
    }
    const auto now = Clock::now();
    dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, runner::limits::kStep.max);
    last = now;
  }
  game.flush();
  if (bench) {
    const Size fb = wg->window().drawableSize();
    std::printf("Frame time over %zu frames at %dx%d (video driver %s): median %.2f ms, 95th percentile %.2f ms\n",
                times.size(), fb.width, fb.height, wg->window().videoDriver().c_str(), percentile(times, 0.5),
                percentile(times, 0.95));
  }
  const int status = finishWithScreenshot(0);
  wg->detach();
  return status;
}

}  // namespace render
