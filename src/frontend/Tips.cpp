#include "frontend/Tips.h"

#include "platform/core/Engine.h"

namespace game {

void Tips::start() { startSequence(Progress()); }

eng::Sequence Tips::Progress() {
  while (loadingprogress < kDonePercent) {
    co_await eng::wait(kStepSeconds);
    // The last frame's duration, not the step: the bar follows the frame rate.
    loadingprogress += speedFactor * static_cast<float>(engine().time().deltaTime);
    if (eng::ui::Image* bar = LoadingFillImage.get()) bar->fillAmount = loadingprogress / 100.0f;
  }
  engine().loadScene(kTargetScene);
}

}  // namespace game
