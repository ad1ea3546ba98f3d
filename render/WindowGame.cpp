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

#include "platform/input/VirtualInput.h"
#include "platform/ui/ImmediateGui.h"
#include "render/FrameBench.h"
#include "render/Gl.h"
#include "render/SpriteIcons.h"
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
// Milliseconds a settings change rests before the file is written.
constexpr std::uint64_t kSettingsRest = 400;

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
  wg->screen_ = std::make_unique<GameScreen>(wg->settings_, log);
  if (options.renderScale) wg->screen_->setRenderScale(static_cast<float>(*options.renderScale));
  if (wg->screen_->renderScale() < 1.0f) {
    wg->say("3D view drawn at " + std::to_string(static_cast<int>(std::lround(wg->screen_->renderScale() * 100))) +
            "% of the window's size");
  }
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
  for (const std::string& line : early_) game.engine().log().write(line);
  screen_->attach(game);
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
  screen_->detach();
  fingers_.clear();
  relativeMouse_ = false;
  if (audio_) audio_->clear();
}

void WindowGame::waitForGpu() const { render::waitForGpu(); }

bool WindowGame::quitRequested() const {
  return window_->quitRequested() || (game_ && game_->device().quitRequested());
}

// Window pixels (as SDL reports pointer positions) and the framebuffer's,
// which a high-density screen has more of.
void WindowGame::sizeScreen() {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
  screen_->setSize({w, h}, window_->drawableSize());
}

// --- 2. The frame steps ----------------------------------------------------------------

void WindowGame::present() {
  if (!presentPending_) return;
  window_->swap();
  presentPending_ = false;
}

void WindowGame::inputStep() {
  present();
  sizeScreen();
  window_->pollEvents();
  if (!game_) return;  // an event (a script's restart) may have let go of the game
  if (window_->quitRequested()) game_->device().quit();
  const bool wantText = screen_->pointers()->focused() != nullptr;
  if (wantText != textInput_) {
    wantText ? SDL_StartTextInput() : SDL_StopTextInput();
    textInput_ = wantText;
  }
  holdPointer(screen_->wantsPointer());
  applySettings();
  screen_->inputStep();
}

void WindowGame::holdPointer(bool hold) {
  if (hold == relativeMouse_) return;
  SDL_SetRelativeMouseMode(hold ? SDL_TRUE : SDL_FALSE);
  relativeMouse_ = hold;
  screen_->setPointerHeld(hold);
  if (!hold) {
    // The cursor comes back in the middle, where the panel's buttons are.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
    SDL_WarpMouseInWindow(window_->sdlWindow(), w / 2, h / 2);
    screen_->mouseMoved(glm::vec2(static_cast<float>(w / 2), static_cast<float>(h / 2)));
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
  screen_->drawStep();
  drawnThisFrame_ = true;
  frameDrawn_ = true;
}

void WindowGame::finishFrame() {
  screen_->finishFrame();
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
        screen_->mouseLook(glm::vec2(e.motion.xrel, e.motion.yrel));
      } else {
        screen_->mouseMoved(glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (const std::optional<std::string> name = mouseButtonName(e.button.button)) {
        screen_->mouseButton(*name, e.type == SDL_MOUSEBUTTONDOWN,
                             glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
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
        screen_->pointerDown(it->second, p);
      } else if (it != fingers_.end()) {
        if (e.type == SDL_FINGERMOTION) {
          screen_->pointerMove(it->second, p, delta);
        } else {
          screen_->pointerUp(it->second, p);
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
      screen_->typeText(e.text.text);
      break;
    default:
      break;
  }
}

void WindowGame::windowEvent(const SDL_Event& e) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      screen_->letGoOfEverything();
      fingers_.clear();
      holdPointer(false);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      screen_->mouseLeft();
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

void WindowGame::key(const SDL_Event& e) {
  const bool down = e.type == SDL_KEYDOWN;
  const bool fresh = down && e.key.repeat == 0;
  const std::string name = SDL_GetKeyName(e.key.keysym.sym);
  // The window's own actions, unless the controls page waits for a key.
  if (fresh && !settings_.capturing()) {
    const std::optional<eng::Action> action = settings_.actionOf(name);
    if (action == eng::Action::FullScreen) {
      window_->toggleFullscreen();
      settings_.setFullScreen(window_->fullscreen());
      fullScreenSetting_ = settings_.fullScreen();
      return;
    }
    if (action == eng::Action::Screenshot) {
      screenshotRequested_ = true;
      return;
    }
  }
  screen_->key(name, down, fresh);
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
