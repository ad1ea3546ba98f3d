/*
 * Drives size, turn and fade from one elapsed time, restarted at each enabling.
 */
#include "frontend/PrizeBurst.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace game {

void PrizeBurst::awake() {
  // Kept as the fixed base, since apply overwrites the rect's size and would otherwise compound
  // it.
  if (const auto* rect = object().get<eng::ui::UiRect>()) size_ = rect->size;
}

void PrizeBurst::onEnable() {
  elapsed_ = 0.0;
  apply();
}

void PrizeBurst::update() {
  elapsed_ += engine().time().deltaTime;
  apply();
  if (elapsed_ >= seconds) object().setActive(false);
}

void PrizeBurst::apply() {
  const float t = seconds > 0 ? static_cast<float>(std::clamp(elapsed_ / seconds, 0.0, 1.0)) : 1.0f;
  // Fast at first, then slowing: at t = 0.5 grown is 0.75, size 1.025 times and alpha 0.75.
  const float grown = 1.0f - (1.0f - t) * (1.0f - t);
  if (auto* rect = object().get<eng::ui::UiRect>()) rect->size = size_ * (0.5f + 0.7f * grown);
  if (auto* image = object().get<eng::ui::Image>()) image->color.a = 1.0f - t * t;
  object().transform().setLocalEulerAngles({0.0f, 0.0f, 360.0f * turnsPerSecond * static_cast<float>(elapsed_)});
}

}  // namespace game
