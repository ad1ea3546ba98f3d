// The game on a screen. Sections: attaching and sizes; the frame steps; what
// the player does (pointers, mouse buttons, keys, looking away); the pointer.
#include "render/GameScreen.h"

#include <algorithm>
#include <optional>

#include <glm/common.hpp>

#include "platform/core/Visuals.h"
#include "platform/input/TouchControls.h"
#include "platform/input/VirtualInput.h"
#include "platform/shooter/CameraRig.h"
#include "platform/shooter/InputState.h"
#include "platform/ui/ImmediateGui.h"
#include "render/Gl.h"
#include "render/TestScenes.h"

namespace render {

namespace {

// Opaque interface pieces with fewer pixels than this in the 3D view are not
// worth leaving out of it: each costs a little to lay in the depth.
constexpr float kSmallestCover = 256.0f;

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

}  // namespace

// --- attaching and sizes ----------------------------------------------------------------

GameScreen::GameScreen(eng::DesktopSettings& settings, LogFn log)
    : settings_(settings), r3_(log), r2_(log), view_(log), scene_(log), controls_(settings) {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string_view renderer = name != nullptr ? name : "";
  renderScale_ = defaultRenderScale(renderer);
  // A software renderer shades the first meshes while the rest are sent.
  if (softwareRenderer(renderer)) r3_.setFlushEvery(3000);
}

void GameScreen::attach(runner::Game& game) {
  detach();
  game_ = &game;
  game.useSettings(settings_);
  pointers_ = std::make_unique<eng::ui::PointerInput>(game.engine());
  registerTestScenes(game.engine());
}

void GameScreen::detach() {
  game_ = nullptr;
  pointers_.reset();
  lookPointers_.clear();
  touchPointers_.clear();
  down_.clear();
  controls_.releaseAll();
  pointerHeld_ = false;
}

void GameScreen::setSize(Size screen, Size framebuffer) {
  screen_ = {std::max(screen.width, 1), std::max(screen.height, 1)};
  framebuffer_ = {std::max(framebuffer.width, 1), std::max(framebuffer.height, 1)};
}

Rect GameScreen::visibleCanvas() const {
  const CanvasTransform t = canvas();
  const glm::vec2 topLeft = t.toCanvas(glm::vec2(0.0f));
  const glm::vec2 bottomRight = t.toCanvas(glm::vec2(framebuffer_.width, framebuffer_.height));
  return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

// Dense screens have more framebuffer pixels than screen pixels.
glm::vec2 GameScreen::density() const {
  return {static_cast<float>(framebuffer_.width) / static_cast<float>(screen_.width),
          static_cast<float>(framebuffer_.height) / static_cast<float>(screen_.height)};
}

glm::vec2 GameScreen::toCanvas(glm::vec2 screenPixels) const { return canvas().toCanvas(screenPixels * density()); }

Rect GameScreen::toScreen(const Rect& canvasRect) const {
  const Rect pixels = canvas().toPixels(canvasRect);
  const glm::vec2 d = density();
  return {pixels.x / d.x, pixels.y / d.y, pixels.w / d.x, pixels.h / d.y};
}

bool GameScreen::advertUp() const {
  return game_ && game_->ads().screen().kind != eng::AdNetwork::Screen::Kind::None;
}

// --- the frame steps ----------------------------------------------------------------------

void GameScreen::inputStep() {
  if (!game_) return;
  eng::Engine& engine = game_->engine();
  // What lies under a still mouse changes as screens open and close.
  if (mouseInside_ && !pointerHeld_ && !advertUp()) pointers_->move(eng::ui::PointerInput::kMouse, toCanvas(mouse_));
  // View rays of the game's cameras match the screen's shape; the
  // first-person view has the player's field of view.
  for (eng::Camera* c : engine.findObjectsOfType<eng::Camera>()) {
    c->aspect = static_cast<float>(framebuffer_.width) / static_cast<float>(framebuffer_.height);
    if (c->object().get<eng::CameraRig>()) c->fieldOfView = settings_.fieldOfView();
  }
  if (eng::ImmediateGui* gui = engine.find<eng::ImmediateGui>()) {
    gui->setScreenSize(framebuffer_.width, framebuffer_.height);
  }
  lastControls_ = controls_.take();
  feedVirtualInput(*game_, lastControls_);
}

void GameScreen::drawStep() {
  eng::Engine& engine = game_->engine();
  // The interface first: what it hides of the 3D view is not drawn, and
  // its fades are laid over what lies below them instead of drawn as passes
  // of their own.
  r2_.begin(framebuffer_, CanvasScaling::Fit);
  ui_.draw(engine, pointers_.get(), r2_, engine.time().unscaledTime);
  ads_.draw(game_->ads(), visibleCanvas(), r2_);
  const std::optional<Colour> veil = r2_.takeVeil();
  if (r2_.hidesWhatIsBelow()) {
    scene_.drawNothing();
  } else {
    const Size viewSize = view_.begin(framebuffer_, renderScale_);
    coverView(viewSize);
    const Colour over = veil.value_or(Colour(0.0f));
    scene_.draw(engine, r3_, viewSize, view_.scaled() ? Colour(0.0f) : over);
    view_.finish(over);
  }
  r2_.end();
  drawnThisFrame_ = true;
}

// A pixel of the view is left out only when every window pixel it is
// scaled up to lies under the piece (see ViewTarget): its rows and columns
// run from the first whole one inside the piece to the last.
void GameScreen::coverView(Size view) {
  const glm::vec2 scale(static_cast<float>(view.width) / static_cast<float>(framebuffer_.width),
                        static_cast<float>(view.height) / static_cast<float>(framebuffer_.height));
  covered_.clear();
  for (const Rect& r : r2_.opaqueRects()) {
    const glm::vec2 p0 = glm::ceil(glm::vec2(r.x, r.y) * scale);
    const glm::vec2 p1 = glm::floor(glm::vec2(r.right(), r.bottom()) * scale);
    const glm::vec2 size = p1 - p0;
    if (size.x > 0.0f && size.y > 0.0f && size.x * size.y >= kSmallestCover)
      covered_.push_back({p0.x, p0.y, size.x, size.y});
  }
  r3_.setCovered(covered_);
}

void GameScreen::finishFrame() {
  const eng::ImmediateGui* gui = game_ ? game_->engine().find<eng::ImmediateGui>() : nullptr;
  const bool labels = gui && !gui->labels().empty();
  if (drawnThisFrame_ && (labels || !overlays_.empty())) {
    r2_.begin(framebuffer_, CanvasScaling::Fit);
    if (labels) drawGuiLabels(*gui);
    for (const auto& overlay : overlays_) overlay(r2_);
    r2_.end();
  }
  drawnThisFrame_ = false;
}

void GameScreen::drawGuiLabels(const eng::ImmediateGui& gui) {
  // The labels are placed in framebuffer pixels; the 2D renderer works in canvas units.
  const CanvasTransform& t = r2_.canvas();
  for (const eng::GuiLabel& label : gui.labels()) {
    const glm::vec2 at = t.toCanvas({label.rect.x, label.rect.y});
    const Rect rect{at.x, at.y, label.rect.w / t.scale(), label.rect.h / t.scale()};
    r2_.drawText(rect, label.text, guiLabelStyle(label, t.scale()));
  }
}

// --- what the player does ------------------------------------------------------------------

eng::VirtualInput* GameScreen::missionInput() const {
  if (!game_) return nullptr;
  eng::Engine& engine = game_->engine();
  eng::VirtualInput* input = engine.find<eng::VirtualInput>();
  return input && engine.findObjectOfType<eng::InputState>() ? input : nullptr;
}

bool GameScreen::onTheView(glm::vec2 canvasPoint) const {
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

bool GameScreen::onRightPart(glm::vec2 canvasPoint) const {
  const Rect visible = visibleCanvas();
  return canvasPoint.x >= visible.x + visible.w * 0.5f;
}

void GameScreen::letGoOfTouches() {
  eng::VirtualInput* input = game_ ? game_->engine().find<eng::VirtualInput>() : nullptr;
  if (input) {
    for (int id : touchPointers_) input->touchEnded(id);
  }
  touchPointers_.clear();
}

void GameScreen::mouseMoved(glm::vec2 at) {
  const glm::vec2 moved = at - mouse_;
  mouse_ = at;
  mouseInside_ = true;
  pointerMove(eng::ui::PointerInput::kMouse, at, moved);
}

void GameScreen::pointerDown(int pointer, glm::vec2 at) {
  down_.insert(pointer);
  if (pointer == eng::ui::PointerInput::kMouse) {
    mouse_ = at;
    mouseInside_ = true;
  }
  const glm::vec2 p = toCanvas(at);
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

void GameScreen::pointerMove(int pointer, glm::vec2 at, glm::vec2 moved) {
  if (pointer == eng::ui::PointerInput::kMouse) mouse_ = at;
  if (ads_.holds(pointer)) return;
  if (std::find(touchPointers_.begin(), touchPointers_.end(), pointer) != touchPointers_.end()) {
    if (eng::VirtualInput* input = game_->engine().find<eng::VirtualInput>()) input->touchMoved(pointer, toCanvas(at));
    if (pointer != eng::ui::PointerInput::kMouse) return;
  }
  if (std::find(lookPointers_.begin(), lookPointers_.end(), pointer) != lookPointers_.end()) {
    controls_.look(moved * (toCanvas(glm::vec2(1.0f)) - toCanvas(glm::vec2(0.0f))));
  }
  if (advertUp()) return;
  pointers_->move(pointer, toCanvas(at));
}

void GameScreen::pointerUp(int pointer, glm::vec2 at) {
  down_.erase(pointer);
  std::erase(lookPointers_, pointer);
  if (pointer == eng::ui::PointerInput::kMouse) controls_.key("Mouse Left", false);
  if (std::erase(touchPointers_, pointer) > 0)
    if (eng::VirtualInput* input = game_->engine().find<eng::VirtualInput>()) input->touchEnded(pointer);
  const glm::vec2 p = toCanvas(at);
  if (ads_.holds(pointer) || advertUp()) {
    ads_.release(game_->ads(), visibleCanvas(), pointer, p);
    pointers_->cancel(pointer);
    return;
  }
  pointers_->release(pointer, p);
}

void GameScreen::mouseButton(const std::string& name, bool down, glm::vec2 at) {
  game_->device().setTouchInput(false);
  constexpr std::string_view kLeft = "Mouse Left";
  if (down && settings_.capturing()) {
    // On the controls page a button other than the left one is the new
    // binding; the left one lets the page be used (and stops waiting).
    if (name != kLeft) {
      settings_.captured(name);
      return;
    }
    settings_.cancelCapture();
  }
  if (pointerHeld_) {
    // The view holds the pointer (a mission in play): there is no cursor on
    // the screen, the mouse turns the view and its buttons do what they are
    // bound to (the left one fires).
    controls_.key(name, down);
    return;
  }
  if (name != kLeft) return;
  if (down) {
    pointerDown(eng::ui::PointerInput::kMouse, at);
  } else {
    pointerUp(eng::ui::PointerInput::kMouse, at);
  }
}

void GameScreen::key(const std::string& name, bool down, bool fresh) {
  game_->device().setTouchInput(false);
  if (settings_.capturing()) {
    // The controls page waits for the key of an action.
    if (fresh && !name.empty()) settings_.captured(name);
    return;
  }
  if (pointers_->focused()) {
    // Typing into a field steers nothing else.
    if (!down) return;
    if (name == "Return" || name == "Keypad Enter" || (fresh && name == "Escape")) {
      pointers_->endEdit();
    } else if (name == "Backspace") {
      pointers_->erase();
    }
    return;
  }
  if (settings_.actionOf(name) == eng::Action::Pause) {
    if (fresh) pressBack();
    return;
  }
  if (fresh || !down) controls_.key(name, down);
}

void GameScreen::typeText(const std::string& utf8) {
  if (pointers_->focused()) pointers_->typeText(utf8);
}

void GameScreen::pressBack() {
  if (advertUp()) return;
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

void GameScreen::letGoOfEverything() {
  if (!game_) return;
  // The player may not come back: the save must be safe now.
  game_->flush();
  controls_.releaseAll();
  letGoOfTouches();
  for (int pointer : down_) pointers_->cancel(pointer);
  pointers_->cancel(eng::ui::PointerInput::kMouse);
  down_.clear();
  lookPointers_.clear();
  mouseInside_ = false;
  settings_.cancelCapture();
  // A mission does not play on while the player is away (and one already
  // paused stays so: its pause button would take the pause back).
  if (missionInput() && !advertUp() && game_->engine().time().timeScale > 0.0)
    if (eng::ui::Button* pause = pauseButton(game_->engine())) pause->press();
}

// --- the pointer ----------------------------------------------------------------------------

// The view holds the pointer only while the player plays: game time runs,
// the mission's on-screen controls are up, and no panel (a result screen,
// a reward, the rating, the pause panel, an advert) lies over the view.
// (The camera's own request, eng::DeviceServices::pointerLocked, is made
// once when the mission starts and taken back by the first pause, as it is
// for a touch screen; the screen goes by what is on it instead.)
bool GameScreen::wantsPointer() const {
  if (!game_ || game_->engine().time().timeScale <= 0.0 || advertUp()) return false;
  const eng::VirtualInput* input = missionInput();
  if (!input || input->controls().empty()) return false;
  return !panelUp();
}

// Something larger than the read-outs catches the pointer at the middle of
// the screen, where the player aims.
bool GameScreen::panelUp() const {
  const Rect v = visibleCanvas();
  return !onTheView({v.x + v.w * 0.5f, v.y + v.h * 0.5f});
}

void GameScreen::setPointerHeld(bool held) {
  if (held == pointerHeld_) return;
  pointerHeld_ = held;
  controls_.key("Mouse Left", false);
  std::erase(lookPointers_, eng::ui::PointerInput::kMouse);
  if (std::erase(touchPointers_, eng::ui::PointerInput::kMouse) > 0)
    if (eng::VirtualInput* input = game_->engine().find<eng::VirtualInput>())
      input->touchEnded(eng::ui::PointerInput::kMouse);
  pointers_->cancel(eng::ui::PointerInput::kMouse);
  down_.erase(eng::ui::PointerInput::kMouse);
}

}  // namespace render
