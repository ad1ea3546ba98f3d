/*
 * Plays a footstep for each stride the walker covers on the ground, taking the clips in turn and
 * playing them louder the faster it moves.
 */
#include "platform/shooter/Footsteps.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"

namespace eng {

namespace {

constexpr float kPlacedFarther = 1.0f;  // metres in one frame: placed, not walked

}  // namespace

void Footsteps::update() {
  GameObject* who = walker ? walker.get() : &object();
  const float dt = static_cast<float>(engine().time().deltaTime);
  if (!who || !who->activeInHierarchy() || dt <= 0) {
    // Forgets the last place, so that movement made meanwhile is not counted as walking when
    // updates resume.
    placed_ = false;
    return;
  }
  const glm::vec3 here = who->transform().position();
  if (!placed_) {
    placed_ = true;
    last_ = here;
    travelled_ = stride * 0.5f;  // the first step comes half a stride on
    return;
  }
  const float dx = here.x - last_.x, dz = here.z - last_.z;
  const float moved = std::sqrt(dx * dx + dz * dz);
  last_ = here;
  const CharacterController* cc = who->get<CharacterController>();
  // last_ has already moved on, so distance covered by a placement or in the air is dropped for
  // good.
  if (moved > kPlacedFarther || (cc && !cc->isGrounded())) return;
  travelled_ += moved;
  if (travelled_ < stride) return;
  // Keeps what went past the stride, so steps stay evenly spaced: with a stride of 2, 2.3
  // travelled leaves 0.3.
  travelled_ = std::fmod(travelled_, stride);
  AudioSource* s = source.get();
  if (!s || steps.empty()) return;
  const float volume = std::clamp(moved / dt / fullSpeed, quietest, 1.0f);
  s->playOneShot(steps[static_cast<std::size_t>(taken_++) % steps.size()], volume);
}

}  // namespace eng
