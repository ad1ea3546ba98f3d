#include "render/MissionControls.h"

#include "platform/core/Engine.h"
#include "platform/input/TouchControls.h"
#include "platform/input/VirtualInput.h"
#include "runner/Game.h"

namespace render {

namespace {

struct KeyButton {
  SDL_Keycode key;
  const char* button;
};

// One table, so the names follow the mission scene's on-screen buttons and
// the virtual buttons the shooter kit reads.
constexpr KeyButton kKeyButtons[] = {
    {SDLK_SPACE, "Fire"}, {SDLK_q, "Next Weapon"}, {SDLK_g, "Throw Grenade"}, {SDLK_h, "Medkit"},
    {SDLK_c, "Crouch"},   {SDLK_z, "Prone"},       {SDLK_LSHIFT, "Boost"},
};
constexpr const char* kFire = "Fire";

bool on(const std::map<SDL_Keycode, bool>& keys, SDL_Keycode k) {
  auto it = keys.find(k);
  return it != keys.end() && it->second;
}

}  // namespace

const char* MissionControls::buttonFor(SDL_Keycode key) {
  for (const KeyButton& k : kKeyButtons)
    if (k.key == key) return k.button;
  return nullptr;
}

// A button goes down when the first of its keys (or the mouse) does; a
// second one joining in while it is held is no new press.
void MissionControls::key(SDL_Keycode key, bool down) {
  if (down && !on(keys_, key))
    if (const char* button = buttonFor(key); button && !held(button)) wentDown_.insert(button);
  keys_[key] = down;
}

void MissionControls::mouseFire(bool down) {
  if (down && !held(kFire)) wentDown_.insert(kFire);
  mouseFire_ = down;
}

bool MissionControls::held(const std::string& button) const {
  if (button == kFire && mouseFire_) return true;
  for (const KeyButton& k : kKeyButtons)
    if (k.button == button && on(keys_, k.key)) return true;
  return false;
}

void MissionControls::releaseAll() {
  keys_.clear();
  mouseFire_ = false;
  wentDown_.clear();
  look_ = glm::vec2(0.0f);
}

MissionControls::Frame MissionControls::take() {
  auto pair = [&](SDL_Keycode a, SDL_Keycode b) { return on(keys_, a) || on(keys_, b); };
  Frame f;
  f.horizontal = (pair(SDLK_d, SDLK_RIGHT) ? 1.0f : 0.0f) - (pair(SDLK_a, SDLK_LEFT) ? 1.0f : 0.0f);
  f.vertical = (pair(SDLK_w, SDLK_UP) ? 1.0f : 0.0f) - (pair(SDLK_s, SDLK_DOWN) ? 1.0f : 0.0f);
  f.movementChanged = f.horizontal != lastHorizontal_ || f.vertical != lastVertical_;
  lastHorizontal_ = f.horizontal;
  lastVertical_ = f.vertical;
  f.look = look_;
  look_ = glm::vec2(0.0f);
  for (const KeyButton& k : kKeyButtons) {
    const std::string name = k.button;
    if (f.buttons.contains(name)) continue;
    const bool now = held(name);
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
  // Down or up through whatever in the scene stands for the button, with its gates.
  for (const auto& [name, down] : frame.changes) eng::pressNamedButton(engine, name, down);
}

}  // namespace render
