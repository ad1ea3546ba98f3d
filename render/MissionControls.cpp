#include "render/MissionControls.h"

namespace render {

namespace {

struct KeyButton {
  SDL_Keycode key;
  const char* button;
};

// One table, so the names can follow the on-screen buttons of the mission scene.
constexpr KeyButton kKeyButtons[] = {
    {SDLK_SPACE, "Fire"},          {SDLK_q, "Next Weapon"}, {SDLK_g, "Throw Grenade"},
    {SDLK_h, "Medkit"},            {SDLK_c, "Crouch"},
};

}  // namespace

const char* MissionControls::buttonFor(SDL_Keycode key) {
  for (const KeyButton& k : kKeyButtons)
    if (k.key == key) return k.button;
  return nullptr;
}

void MissionControls::key(SDL_Keycode key, bool down) { keys_[key] = down; }

void MissionControls::releaseAll() {
  keys_.clear();
  look_ = glm::vec2(0.0f);
}

MissionControls::Frame MissionControls::take() {
  auto held = [&](SDL_Keycode a, SDL_Keycode b) {
    auto on = [&](SDL_Keycode k) {
      auto it = keys_.find(k);
      return it != keys_.end() && it->second;
    };
    return on(a) || on(b);
  };
  Frame f;
  f.horizontal = (held(SDLK_d, SDLK_RIGHT) ? 1.0f : 0.0f) - (held(SDLK_a, SDLK_LEFT) ? 1.0f : 0.0f);
  f.vertical = (held(SDLK_w, SDLK_UP) ? 1.0f : 0.0f) - (held(SDLK_s, SDLK_DOWN) ? 1.0f : 0.0f);
  f.look = look_;
  look_ = glm::vec2(0.0f);
  for (const KeyButton& k : kKeyButtons) {
    auto it = keys_.find(k.key);
    f.buttons[k.button] = it != keys_.end() && it->second;
  }
  return f;
}

void feedVirtualInput(runner::Game&, const MissionControls::Frame&) {}

}  // namespace render
