#include "render/MissionControls.h"

#include <cctype>

#include "platform/core/Engine.h"
#include "platform/input/TouchControls.h"
#include "platform/input/VirtualInput.h"
#include "runner/Game.h"

namespace render {

namespace {

// The actions that press an on-screen button, and the walking directions.
bool isButton(eng::Action a) { return !eng::infoOf(a).button.empty(); }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// A button goes down when the first of its keys does; a
// second one joining in while it is held is no new press.
void MissionControls::key(const std::string& name, bool down) {
  const std::string k = lower(name);
  if (down && !down_.contains(k)) {
    if (std::optional<eng::Action> a = settings_->actionOf(name); a && isButton(*a) && !held(*a))
      wentDown_.insert(std::string(eng::infoOf(*a).button));
  }
  if (down) {
    down_.insert(k);
  } else {
    down_.erase(k);
  }
}

bool MissionControls::held(eng::Action a) const {
  for (const std::string& k : settings_->keys(a))
    if (down_.contains(lower(k))) return true;
  return false;
}

void MissionControls::releaseAll() {
  down_.clear();
  wentDown_.clear();
  look_ = glm::vec2(0.0f);
  mouseLook_ = glm::vec2(0.0f);
}

MissionControls::Frame MissionControls::take() {
  using eng::Action;
  auto axis = [&](Action plus, Action minus) { return (held(plus) ? 1.0f : 0.0f) - (held(minus) ? 1.0f : 0.0f); };
  Frame f;
  f.horizontal = axis(Action::Right, Action::Left);
  f.vertical = axis(Action::Forward, Action::Back);
  f.movementChanged = f.horizontal != lastHorizontal_ || f.vertical != lastVertical_;
  lastHorizontal_ = f.horizontal;
  lastVertical_ = f.vertical;
  f.look = look_;
  look_ = glm::vec2(0.0f);
  f.mouseLook = mouseLook_;
  mouseLook_ = glm::vec2(0.0f);
  for (const eng::ActionInfo& info : eng::actions()) {
    if (!isButton(info.action)) continue;
    const std::string name(info.button);
    const bool now = held(info.action);
    bool state = reported_[name];
    if (wentDown_.contains(name)) {
      // Let go and pressed again since the last frame: a new press.
      if (state) f.changes.emplace_back(name, false);
      f.changes.emplace_back(name, true);
      state = true;
    }
    if (!now && state) {
      f.changes.emplace_back(name, false);
      state = false;
    }
    reported_[name] = state;
    f.buttons[name] = now;
  }
  wentDown_.clear();
  return f;
}

void feedVirtualInput(runner::Game& game, const MissionControls::Frame& frame) {
  eng::Engine& engine = game.engine();
  eng::VirtualInput* input = engine.find<eng::VirtualInput>();
  if (!input) return;
  if (frame.movementChanged) {
    input->setAxis("Horizontal", frame.horizontal);
    input->setAxis("Vertical", frame.vertical);
  }
  if (frame.look != glm::vec2(0.0f)) input->addLook({frame.look.x, -frame.look.y});
  if (frame.mouseLook != glm::vec2(0.0f)) input->addMouseLook({frame.mouseLook.x, -frame.mouseLook.y});
  // Down or up through whatever in the scene stands for the button, with its gates.
  for (const auto& [name, down] : frame.changes) eng::pressNamedButton(engine, name, down);
}

}  // namespace render
