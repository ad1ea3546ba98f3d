// The game on a screen. Sections: attaching; the frame steps; pointers.
#include "render/GameScreen.h"

#include <algorithm>

#include "platform/core/Visuals.h"
#include "platform/input/TouchControls.h"
#include "platform/input/VirtualInput.h"
#include "platform/shooter/InputState.h"
#include "platform/ui/ImmediateGui.h"
#include "render/TestScenes.h"

namespace render {

namespace {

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

// --- attaching ------------------------------------------------------------------------

GameScreen::GameScreen(LogFn log) : r3_(log), r2_(log), scene_(log) {}

void GameScreen::attach(runner::Game& game) {
  detach();
  game_ = &game;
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

// --- the frame steps --------------------------------------------------------------------

void GameScreen::inputStep() {
  if (!game_) return;
  eng::Engine& engine = game_->engine();
  // What lies under a still mouse changes as screens open and close.
  if (mouseInside_ && !advertUp()) pointers_->move(eng::ui::PointerInput::kMouse, toCanvas(mouse_));
  // View rays of the game's cameras match the screen's shape.
  for (eng::Camera* c : engine.findObjectsOfType<eng::Camera>()) {
    c->aspect = static_cast<float>(framebuffer_.width) / static_cast<float>(framebuffer_.height);
  }
  if (eng::ImmediateGui* gui = engine.find<eng::ImmediateGui>()) gui->setScreenSize(framebuffer_.width, framebuffer_.height);
  lastControls_ = controls_.take();
  feedVirtualInput(*game_, lastControls_);
}

void GameScreen::drawStep() {
  eng::Engine& engine = game_->engine();
  scene_.draw(engine, r3_, framebuffer_);
  r2_.begin(framebuffer_, CanvasScaling::Fit);
  ui_.draw(engine, pointers_.get(), r2_, engine.time().unscaledTime);
  ads_.draw(game_->ads(), visibleCanvas(), r2_);
  r2_.end();
  drawnThisFrame_ = true;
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

// --- pointers ----------------------------------------------------------------------------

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
  const eng::ui::Rect r = target->get<eng::ui::UiRect>()->rect();
  const Rect visible = visibleCanvas();
  return r.w * r.h < kLargestHudShare * visible.w * visible.h;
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
  // A mission does not play on while the player is away.
  if (missionInput() && !advertUp()) pressPause();
}

void GameScreen::pressPause() {
  if (eng::ui::Button* pause = pauseButton(game_->engine())) pause->press();
}

void GameScreen::mouseHover(glm::vec2 at) {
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
  if (pointer == eng::ui::PointerInput::kMouse) controls_.mouseFire(false);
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

}  // namespace render
