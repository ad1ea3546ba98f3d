// The loading screen's progress bar: a timed fill, not a measure of loading
// work. Every tenth of a second of game time it grows by its speed times the
// last frame's duration, and at 99 percent the screen loads "Gameplay".
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

class Tips : public eng::Behaviour<Tips> {
 public:
  static constexpr double kStepSeconds = 0.1;
  static constexpr float kDonePercent = 99.0f;
  static constexpr const char* kTargetScene = "Gameplay";

  float speedFactor = 70.0f;  // percent per second of frame time
  eng::Ref<eng::ui::Image> LoadingFillImage;

  float progress() const { return loadingprogress; }

  void start() override;

 private:
  eng::Sequence Progress();
  float loadingprogress = 0.0f;
};

}  // namespace game
