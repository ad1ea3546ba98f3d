/*
 * Smooths the scaled frame time and writes the rate, rounded up, into the Text found on the same
 * object at start().
 */
#include "diagnostics/showFPS.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"

namespace game {

std::string showFPS::format(float dt) {
  const float fps = std::ceil(1.0f / dt);
  // A frame time of zero divides to infinity, which gets a word of its own.
  if (!std::isfinite(fps)) return "Infinity";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(fps));
  return buf;
}

void showFPS::start() { fpsText = eng::Ref<eng::ui::Text>(object().get<eng::ui::Text>()); }

void showFPS::update() {
  deltaTime += (static_cast<float>(engine().time().deltaTime) - deltaTime) * 0.1f;
  eng::ui::Text* t = fpsText.get();
  if (!t) return;
  // format() writes this rate.
  const float fps = std::ceil(1.0f / deltaTime);
  if (text_.empty() || fps != shownFps_) {
    shownFps_ = fps;
    text_ = format(deltaTime);
  }
  // Comparing with the label itself also restores a text changed from elsewhere.
  if (t->text != text_) t->text = text_;
}

}  // namespace game
