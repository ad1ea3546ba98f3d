/*
 * Each showing restarts the clock, and every update writes the blended opacity before checking
 * whether to hide.
 */
#include "platform/ui/ScreenFade.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Widgets.h"

namespace eng::ui {

void ScreenFade::onEnable() {
  elapsed_ = 0.0;
  apply();
}

void ScreenFade::update() {
  elapsed_ += engine().time().deltaTime;
  apply();
  if (elapsed_ >= hideAfter) object().setActive(false);
}

void ScreenFade::apply() {
  // Zero or negative seconds gives t = 1, so toAlpha applies at once without dividing.
  const double t = seconds > 0 ? std::clamp(elapsed_ / seconds, 0.0, 1.0) : 1.0;
  if (Image* image = object().get<Image>()) image->color.a = static_cast<float>(fromAlpha + (toAlpha - fromAlpha) * t);
}

}  // namespace eng::ui
