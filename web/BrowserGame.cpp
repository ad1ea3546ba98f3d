// The game in the page. Sections: the page's events; the page's own calls;
// opening and attaching; the frame; the settings; the page's touches; the
// test probe; the command-line run.
#include "web/BrowserGame.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "platform/input/VirtualInput.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/shooter/WeaponInventory.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/Widgets.h"
#include "render/FrameBench.h"
#include "render/Gl.h"
#include "render/SceneView.h"
#include "runner/Arguments.h"
#include "runner/ScriptRunner.h"
#include "runner/SettingsFile.h"
#include "web/PageKeys.h"

namespace web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr int kBenchWarmUpFrames = 30;
// Milliseconds a settings change rests before it is kept (a slider being
// dragged changes the settings every frame).
constexpr double kSettingsRest = 400;
// The settings file as the desktop writes it, in the page's file system; its
// text is kept in the page's local storage under this name.
constexpr const char* kSettingsFile = "/settings/settings.json";
constexpr const char* kSettingsRecord = "commando.settings";

using Kind = BrowserGame::Event::Kind;

// The one game of the page, for the probe.
BrowserGame* thePage = nullptr;

// --- the page's events --------------------------------------------------------------

// The page's touches come through listeners of the page's own
// (commando_listen_for_touches), which turn down the page's handling of
// them (scrolling, zooming, the mouse events a browser makes up from them)
// wherever the browser lets them.
EM_JS(void, commando_listen_for_touches, (), {
  const canvas = Module.canvas;
  const kinds = {touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3};
  const handler = (event) => {
    if (event.cancelable) event.preventDefault();
    for (const touch of event.changedTouches) {
      _commando_page_touch(kinds[event.type], touch.identifier, touch.clientX, touch.clientY);
    }
  };
  for (const type of Object.keys(kinds)) canvas.addEventListener(type, handler, {passive: false});
});

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  auto& page = *static_cast<BrowserGame*>(data);
  BrowserGame::Event event;
  event.at = glm::vec2(static_cast<float>(e->clientX), static_cast<float>(e->clientY));
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    // While the page holds the mouse there is no cursor: its movement turns the view.
    event.kind = page.mouseHeld() ? Kind::MouseLook : Kind::MouseMoved;
    if (page.mouseHeld()) event.at = glm::vec2(static_cast<float>(e->movementX), static_cast<float>(e->movementY));
  } else {
    event.kind = Kind::MouseButton;
    event.down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    event.name = pageMouseButtonName(e->button);
    if (event.name.empty()) return EM_FALSE;
  }
  page.push(std::move(event));
  return EM_TRUE;
}

EM_BOOL onMouseLeave(int, const EmscriptenMouseEvent*, void* data) {
  static_cast<BrowserGame*>(data)->push({.kind = Kind::MouseLeft});
  return EM_FALSE;
}

EM_JS(void, commando_set_full_screen, (int on), {
  const root = document.documentElement;
  if (!on && document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (on && !document.fullscreenElement && root.requestFullscreen) {
    root.requestFullscreen({navigationUI: 'hide'}).catch(() => {});
  }
});

EM_JS(int, commando_full_screen, (), { return document.fullscreenElement ? 1 : 0; });

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
  auto& page = *static_cast<BrowserGame*>(data);
  // The browser's own shortcuts stay the browser's.
  if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
  const std::string name = pageKeyName(e->code);
  if (name.empty()) return EM_FALSE;
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  const bool fresh = down && !e->repeat;
  eng::DesktopSettings& settings = page.settings();
  if (!settings.capturing()) {
    const std::optional<eng::Action> action = settings.actionOf(name);
    // Full screen is granted while the page handles the key itself.
    if (action == eng::Action::FullScreen) {
      if (fresh) settings.setFullScreen(!commando_full_screen());
      if (fresh) commando_set_full_screen(settings.fullScreen() ? 1 : 0);
      return EM_TRUE;
    }
    // A screenshot is the browser's own business (and F12 its tools).
    if (action == eng::Action::Screenshot) return EM_FALSE;
  }
  page.push({.kind = Kind::Key, .down = down, .fresh = fresh, .name = name});
  // The character the key types, for a focused input field.
  const std::string typed = e->key;
  const bool character = !typed.empty() && static_cast<unsigned char>(typed[0]) >= 0x20 &&
                         (typed.size() == 1 || (typed[0] & 0xC0) == 0xC0);
  if (down && character) page.push({.kind = Kind::Text, .name = typed});
  return EM_TRUE;
}

// Losing the focus and being hidden come together when the player switches
// tabs; either is the player looking away, and the first of them counts.
EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* data) {
  static_cast<BrowserGame*>(data)->push({.kind = type == EMSCRIPTEN_EVENT_BLUR ? Kind::Away : Kind::Back});
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  static_cast<BrowserGame*>(data)->push({.kind = e->hidden ? Kind::Away : Kind::Back});
  return EM_FALSE;
}

EM_BOOL onPointerLock(int, const EmscriptenPointerlockChangeEvent* e, void* data) {
  auto& page = *static_cast<BrowserGame*>(data);
  page.setMouseHeld(e->isActive != 0);
  page.push({.kind = Kind::Held, .down = e->isActive != 0});
  return EM_FALSE;
}

EM_BOOL onFullScreen(int, const EmscriptenFullscreenChangeEvent* e, void* data) {
  // The player may leave full screen the browser's way (a swipe, Escape).
  static_cast<BrowserGame*>(data)->settings().setFullScreen(e->isFullscreen != 0);
  return EM_FALSE;
}

void listen(BrowserGame* page) {
  commando_listen_for_touches();
  emscripten_set_mousedown_callback(kCanvas, page, EM_TRUE, onMouse);
  // Moves and releases count wherever the mouse is, so that a drag that
  // leaves the canvas still ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, page, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, page, EM_TRUE, onMouse);
  emscripten_set_mouseleave_callback(kCanvas, page, EM_TRUE, onMouseLeave);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_TRUE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_TRUE, onKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_TRUE, onFocus);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_TRUE, onFocus);
  emscripten_set_visibilitychange_callback(page, EM_TRUE, onVisibility);
  emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, page, EM_TRUE, onPointerLock);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, page, EM_TRUE, onFullScreen);
}

// --- the page's own calls ------------------------------------------------------------------

EM_JS(void, commando_open_in_new_tab, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener');
});

EM_JS(void, commando_game_shown, (), {
  if (Module.gameShown) Module.gameShown();
});

EM_JS(void, commando_say_renderer, (), {
  const gl = Module.canvas.getContext('webgl2');
  const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  if (gl) console.log('WebGL: ' + gl.getParameter(gl.VERSION) + ', ' +
                      (info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER)));
});

// A touch screen is what the player has until a key or the mouse says otherwise.
EM_JS(int, commando_touch_screen, (), {
  return navigator.maxTouchPoints > 0 && window.matchMedia && matchMedia('(pointer: coarse)').matches ? 1 : 0;
});

// The text kept under `name` in the page's local storage (malloc'ed), or null.
EM_JS(char*, commando_kept_text, (const char* name), {
  let text = null;
  try {
    text = localStorage.getItem(UTF8ToString(name));
  } catch (e) {
  }
  if (text === null) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});

EM_JS(int, commando_keep_text, (const char* name, const char* text), {
  try {
    localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});

}  // namespace

// --- opening and attaching ------------------------------------------------------------

std::unique_ptr<BrowserGame> BrowserGame::open(std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    error = "this browser gives the page no WebGL 2";
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);
  commando_say_renderer();
  std::unique_ptr<BrowserGame> page(new BrowserGame());
  page->context_ = static_cast<int>(context);
  // The settings as the player left them in this browser (none: the defaults).
  eng::DesktopSettings& settings = page->settings_;
  settings.keyName = pageKeyNameOf;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(kSettingsFile).parent_path(), ec);
  if (char* text = commando_kept_text(kSettingsRecord)) {
    std::ofstream(kSettingsFile) << text;
    std::free(text);
  }
  std::cout << runner::loadSettings(kSettingsFile, settings) << '\n';
  page->keptRevision_ = page->changeRevision_ = settings.revision();
  page->screen_ = std::make_unique<render::GameScreen>(settings, [](std::string_view line) { std::cout << line << '\n'; });
  page->sizeCanvas();
  thePage = page.get();
  listen(page.get());
  return page;
}

BrowserGame::~BrowserGame() {
  emscripten_html5_remove_all_event_listeners();
  keepSettings();
  if (thePage == this) thePage = nullptr;
  screen_.reset();
  emscripten_webgl_destroy_context(context_);
}

int BrowserGame::finger(long identifier) {
  auto it = fingers_.find(identifier);
  if (it == fingers_.end()) it = fingers_.emplace(identifier, nextFinger_++).first;
  return it->second;
}

void BrowserGame::attach(runner::Game& game) {
  detach();
  game_ = &game;
  screen_->attach(game);
  game.device().setTouchInput(commando_touch_screen() != 0);
  // Addresses are opened here, in a new tab; the engine only records them.
  game.device().setLaunchBrowser(false);
  urlsOpened_ = game.device().openedUrls().size();
  runner::Game* g = &game;
  game.engine().addHook(eng::FrameStep::Input, [this, g] {
    if (game_ == g) inputStep();
  });
  game.engine().addHook(eng::FrameStep::Draw, [this, g] {
    if (game_ == g) screen_->drawStep();
  });
  // Made now, after the page's input hook, so that their own input steps
  // come after it and see this frame's events in this frame.
  eng::VirtualInput::of(game.engine());
  eng::ImmediateGui::of(game.engine()).setDrawn(true);
}

void BrowserGame::detach() {
  game_ = nullptr;
  screen_->detach();
  events_.clear();
  fingers_.clear();
  audio_.clear();
  holdMouse(false);
}


// --- the frame -------------------------------------------------------------------------------

// The canvas has as many pixels as the screen shows under it (CSS pixels
// times the device's pixel ratio), so the game is as sharp as the screen.
void BrowserGame::sizeCanvas() {
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const render::Size css{static_cast<int>(std::lround(cssWidth)), static_cast<int>(std::lround(cssHeight))};
  const render::Size pixels{std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                            std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
  int width = 0;
  int height = 0;
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
  if (width != pixels.width || height != pixels.height) {
    emscripten_set_canvas_element_size(kCanvas, pixels.width, pixels.height);
  }
  screen_->setSize(css, pixels);
}

void BrowserGame::inputStep() {
  sizeCanvas();
  // Handled in order; an event may let go of the game (a script's restart).
  std::vector<Event> events = std::move(events_);
  events_.clear();
  for (const Event& e : events) {
    if (!game_) return;
    handle(e);
  }
  if (!game_) return;
  holdMouse(screen_->wantsPointer() && !away_);
  applySettings();
  screen_->inputStep();
}

// The page may hold the mouse only from a click on: the request waits for
// the player's next one.
void BrowserGame::holdMouse(bool hold) {
  if (hold == mouseAsked_) return;
  mouseAsked_ = hold;
  if (hold) {
    emscripten_request_pointerlock(kCanvas, EM_TRUE);
  } else {
    emscripten_exit_pointerlock();
  }
}

void BrowserGame::handle(const Event& e) {
  render::GameScreen& s = *screen_;
  switch (e.kind) {
    case Kind::Down:
      game_->device().setTouchInput(true);
      s.pointerDown(e.pointer, e.at);
      lastAt_[e.pointer] = e.at;
      break;
    case Kind::Move:
      s.pointerMove(e.pointer, e.at, e.at - lastAt_[e.pointer]);
      lastAt_[e.pointer] = e.at;
      break;
    case Kind::Up:
      s.pointerUp(e.pointer, e.at);
      lastAt_.erase(e.pointer);
      break;
    case Kind::MouseMoved:
      game_->device().setTouchInput(false);
      s.mouseMoved(e.at);
      break;
    case Kind::MouseLeft:
      s.mouseLeft();
      break;
    case Kind::MouseLook:
      s.mouseLook(e.at);
      break;
    case Kind::MouseButton:
      s.mouseButton(e.name, e.down, e.at);
      break;
    case Kind::Key:
      s.key(e.name, e.down, e.fresh);
      break;
    case Kind::Text:
      s.typeText(e.name);
      break;
    case Kind::Held:
      s.setPointerHeld(e.down);
      // The browser lets go of the mouse by itself when the player presses
      // Escape (the page never sees that key): the player's pause.
      if (!e.down && mouseAsked_ && !away_) s.pressBack();
      mouseAsked_ = mouseAsked_ && e.down;
      break;
    case Kind::Away:
      if (away_) break;
      away_ = true;
      fingers_.clear();
      lastAt_.clear();
      s.letGoOfEverything();
      holdMouse(false);
      audio_.setAudible(false);
      keepSettings();
      break;
    case Kind::Back:
      if (!away_) break;
      away_ = false;
      audio_.setAudible(true);
      break;
  }
}

void BrowserGame::finishFrame() {
  screen_->finishFrame();
  if (!game_) return;
  audio_.setBusGain(eng::AudioBus::Music, settings_.musicVolume());
  audio_.setBusGain(eng::AudioBus::Effects, settings_.effectsVolume());
  audio_.sync(game_->audio(), game_->engine().time().unscaledDeltaTime);
  const std::vector<std::string>& urls = game_->device().openedUrls();
  for (; urlsOpened_ < urls.size(); ++urlsOpened_) commando_open_in_new_tab(urls[urlsOpened_].c_str());
  const double now = emscripten_get_now();
  if (settings_.revision() != changeRevision_) {
    changeRevision_ = settings_.revision();
    changeSeenAt_ = now;
  }
  if (settings_.revision() != keptRevision_ && now - changeSeenAt_ >= kSettingsRest) keepSettings();
}

// --- the settings ----------------------------------------------------------------------------

// The settings page's full-screen switch reaches the page (a browser grants
// it for a while after the player's tap).
void BrowserGame::applySettings() {
  if (settings_.fullScreen() != (commando_full_screen() != 0)) commando_set_full_screen(settings_.fullScreen() ? 1 : 0);
}

// The settings file's text, kept in local storage for the next visit.
void BrowserGame::keepSettings() {
  if (settings_.revision() == keptRevision_) return;
  keptRevision_ = settings_.revision();
  std::string error;
  if (!runner::saveSettings(kSettingsFile, settings_, error)) {
    std::cout << "Settings not saved: " << error << '\n';
    return;
  }
  std::ifstream in(kSettingsFile);
  std::stringstream text;
  text << in.rdbuf();
  if (!commando_keep_text(kSettingsRecord, text.str().c_str())) {
    std::cout << "Settings not saved: the browser keeps nothing for this page" << '\n';
  }
}

// --- the page's touches ------------------------------------------------------------------------

// A touch of the page's (commando_listen_for_touches): 0 start, 1 move, 2
// end, 3 cancel, in CSS pixels of the page.
extern "C" EMSCRIPTEN_KEEPALIVE void commando_page_touch(int kind, double identifier, double x, double y) {
  if (!thePage) return;
  const auto id = static_cast<long>(identifier);
  BrowserGame::Event event;
  event.pointer = thePage->finger(id);
  event.at = glm::vec2(static_cast<float>(x), static_cast<float>(y));
  event.kind = kind == 0 ? Kind::Down : kind == 1 ? Kind::Move : Kind::Up;
  // A cancelled touch lifts where no control is: nothing sees a release on it.
  if (kind == 3) event.at = glm::vec2(-1.0f);
  if (event.kind == Kind::Up) thePage->fingerLifted(id);
  thePage->push(std::move(event));
}

// --- the test probe --------------------------------------------------------------------------

// What the browser tests read of the game in the page (tests/web): called
// from the page's script (Module.probe), never from the game.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* commando_probe_scene() {
  static std::string name;
  name = thePage && thePage->screen().game() ? thePage->screen().game()->engine().activeSceneName() : "";
  return name.c_str();
}

// The object's rectangle on the page in CSS pixels (x, y, width, height); 0
// when there is no such object or it is not on show.
EMSCRIPTEN_KEEPALIVE int commando_probe_rect(const char* path, float* out) {
  runner::Game* game = thePage ? thePage->screen().game() : nullptr;
  eng::GameObject* o = game ? game->engine().findPath(path) : nullptr;
  const eng::ui::UiRect* rect = o && o->activeInHierarchy() ? o->get<eng::ui::UiRect>() : nullptr;
  if (!rect) return 0;
  const eng::ui::Rect r = rect->rect();
  const render::Rect on = thePage->screen().toScreen({r.x, r.y, r.w, r.h});
  out[0] = on.x;
  out[1] = on.y;
  out[2] = on.w;
  out[3] = on.h;
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* commando_probe_text(const char* path) {
  static std::string text;
  runner::Game* game = thePage ? thePage->screen().game() : nullptr;
  eng::GameObject* o = game ? game->engine().findPath(path) : nullptr;
  const eng::ui::Text* t = o ? o->get<eng::ui::Text>() : nullptr;
  text = t ? t->text : "";
  return text.c_str();
}

// The player: position, the view's forward direction, shots fired, the
// stick's two axes, game time; 0 when there is no player.
EMSCRIPTEN_KEEPALIVE int commando_probe_player(float* out) {
  runner::Game* game = thePage ? thePage->screen().game() : nullptr;
  if (!game) return 0;
  eng::Engine& engine = game->engine();
  const eng::ShooterPlayer* player = engine.findObjectOfType<eng::ShooterPlayer>();
  const eng::Camera* camera = render::SceneView::activeCamera(engine);
  const eng::VirtualInput* input = engine.find<eng::VirtualInput>();
  if (!player || !camera || !input) return 0;
  const glm::vec3 at = player->transform().position();
  const glm::vec3 forward = camera->transform().forward();
  const eng::WeaponInventory* weapons = player->object().getInChildren<eng::WeaponInventory>(true);
  const float values[] = {at.x, at.y, at.z, forward.x, forward.y, forward.z,
                          static_cast<float>(weapons ? weapons->shotsFired() : 0), input->getAxis("Horizontal"),
                          input->getAxis("Vertical"), static_cast<float>(engine.time().time)};
  std::copy(std::begin(values), std::end(values), out);
  return 1;
}

}  // extern "C"

namespace {

EM_JS(void, commando_install_probe, (), {
  const text8 = (s) => {
    const size = lengthBytesUTF8(s) + 1;
    const p = _malloc(size);
    stringToUTF8(s, p, size);
    return p;
  };
  const rect = (path) => {
    const out = _malloc(16);
    const p = text8(path);
    const found = _commando_probe_rect(p, out);
    const f = HEAPF32.subarray(out >> 2, (out >> 2) + 4);
    const r = found ? {x: f[0], y: f[1], width: f[2], height: f[3]} : null;
    _free(p);
    _free(out);
    return r;
  };
  const text = (path) => {
    const p = text8(path);
    const t = UTF8ToString(_commando_probe_text(p));
    _free(p);
    return t;
  };
  const player = () => {
    const out = _malloc(40);
    const found = _commando_probe_player(out);
    const v = Array.from(HEAPF32.subarray(out >> 2, (out >> 2) + 10));
    _free(out);
    return found ? {x: v[0], y: v[1], z: v[2], forward: [v[3], v[4], v[5]], shots: v[6], horizontal: v[7],
                    vertical: v[8], time: v[9]} : null;
  };
  Module.probe = {scene: () => UTF8ToString(_commando_probe_scene()), rect: rect, text: text, player: player};
});

// Times `frames` frames of `game` (stepped on the fixed step and drawn; the
// browser shows them itself), each followed by a baseline frame.
render::FrameBench::Summary benchFrames(BrowserGame& page, runner::Game& game, std::uint64_t frames) {
  render::FrameBench bench([&page] { return page.screen().framebuffer(); }, [] {});
  for (std::uint64_t n = 0; n < frames; ++n) {
    bench.timeGameFrame([&] {
      game.step(runner::kDefaultStep);
      page.finishFrame();
    });
    bench.timeBaselineFrame();
  }
  return bench.summary();
}

// The player's game, once started: one frame per animation frame of the page.
struct PlayerGame {
  std::unique_ptr<BrowserGame> page;
  std::unique_ptr<runner::Game> game;
  double last = 0;
  bool shown = false;
};

void playerFrame(void* data) {
  auto& p = *static_cast<PlayerGame*>(data);
  const double now = emscripten_get_now() / 1000.0;
  const double dt = p.last == 0 ? runner::kDefaultStep : std::clamp(now - p.last, 0.0, runner::limits::kStep.max);
  p.last = now;
  p.game->step(dt);
  p.page->finishFrame();
  if (!p.shown) {
    p.shown = true;
    commando_game_shown();
  }
}

}  // namespace

// --- the command-line run --------------------------------------------------------------------

int runBrowserGame(const runner::Options& options, const std::optional<std::string>& script) {
  std::string error;
  std::unique_ptr<BrowserGame> page = BrowserGame::open(error);
  if (!page) {
    std::cerr << "commando: " << error << '\n';
    return 1;
  }
  commando_install_probe();
  if (options.renderScale) page->screen().setRenderScale(static_cast<float>(*options.renderScale));
  if (script) {
    // The script against the game drawn in the canvas, frame by frame; the
    // page shows the last frame once the script is over.
    runner::ScriptRunner scripts(
        [&] {
          page->detach();
          auto game = std::make_unique<runner::Game>(options, &std::cout);
          page->attach(*game);
          return game;
        },
        std::cout);
    scripts.setAfterFrame([&](runner::Game&) { page->finishFrame(); });
    std::optional<render::FrameBench::Summary> bench;
    if (options.benchFrames) {
      scripts.setAfterLastLine([&](runner::Game& game) { bench = benchFrames(*page, game, *options.benchFrames); });
    }
    const int status = scripts.run(*script);
    page->detach();
    if (bench) std::printf("%s\n", render::FrameBench::line(*bench).c_str());
    commando_game_shown();
    return status;
  }
  // Lives as long as the page: the page's animation frames drive it.
  auto* player = new PlayerGame{std::move(page), std::make_unique<runner::Game>(options, &std::cout)};
  player->page->attach(*player->game);
  player->game->boot();
  if (options.benchFrames) {
    benchFrames(*player->page, *player->game, kBenchWarmUpFrames);
    const render::FrameBench::Summary bench = benchFrames(*player->page, *player->game, *options.benchFrames);
    std::printf("%s\n", render::FrameBench::line(bench).c_str());
  }
  emscripten_set_main_loop_arg(&playerFrame, player, 0, EM_TRUE);
  return 0;
}

}  // namespace web
