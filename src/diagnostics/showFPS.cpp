#include "diagnostics/showFPS.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"

namespace game {

std::string showFPS::format(float dt) {
  const float fps = std::ceil(1.0f / dt);
  if (!std::isfinite(fps)) return "Infinity";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(fps));
  return buf;
}

void showFPS::start() { fpsText = eng::Ref<eng::ui::Text>(object().get<eng::ui::Text>()); }

void showFPS::update() {
  deltaTime += (static_cast<float>(engine().time().deltaTime) - deltaTime) * 0.1f;
  if (eng::ui::Text* t = fpsText.get()) t->text = format(deltaTime);
}

}  // namespace game
