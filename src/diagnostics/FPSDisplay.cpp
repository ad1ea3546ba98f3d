/*
 * Smooths the unscaled frame time in update() and draws it as text in onGui(). The string is
 * cached with the two rounded figures it shows, so frames that would read the same reuse it.
 */
#include "diagnostics/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/ui/ImmediateGui.h"

namespace game {

namespace {

std::string fixed(double value, int decimals) {
  if (!std::isfinite(value)) return value > 0 ? "Infinity" : value < 0 ? "-Infinity" : "NaN";
  const double scale = decimals ? 10.0 : 1.0;
  // Rounding before printing sends halves away from zero: 2.5 becomes 3, where printf commonly
  // gives 2. The scale covers one decimal or none.
  const double rounded = std::round(value * scale) / scale;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  return buf;
}

}  // namespace

std::string FPSDisplay::format(float dt) {
  const float ms = dt * 1000.0f;
  const float fps = 1.0f / dt;
  return fixed(ms, 1) + " ms (" + fixed(fps, 0) + " fps)";
}

void FPSDisplay::update() {
  // Moves a tenth of the way each frame: from 0, steady 16 ms frames give 1.6, then 3.04 ms.
  deltaTime += (static_cast<float>(engine().time().unscaledDeltaTime) - deltaTime) * 0.1f;
}

void FPSDisplay::onGui() {
  eng::ImmediateGui& gui = eng::ImmediateGui::of(engine());
  if (!gui.drawn()) return;
  // The two figures format() writes, rounded as it rounds them.
  const double tenths = std::round(static_cast<double>(deltaTime * 1000.0f) * 10.0);
  const double fps = std::round(static_cast<double>(1.0f / deltaTime));
  if (text_.empty() || tenths != shownTenths_ || fps != shownFps_) {
    shownTenths_ = tenths;
    shownFps_ = fps;
    text_ = format(deltaTime);
  }
  const int w = gui.screenWidth(), h = gui.screenHeight();
  const int s = fontSize(h);
  gui.label({0, 0, static_cast<float>(w), static_cast<float>(s)}, text_, s, {0.0f, 0.0f, 0.5f, 1.0f},
            eng::ui::TextAlign::TopLeft);
}

}  // namespace game
