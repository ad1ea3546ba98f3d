// The frame rate as a whole number in an interface label, from the smoothed
// scaled frame time (so it climbs without bound while the game is paused);
// the number is formatted again only when it changes.
#pragma once

#include <limits>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

class showFPS : public eng::Behaviour<showFPS> {
 public:
  eng::Ref<eng::ui::Text> fpsText;
  float deltaTime = 0.0f;

  void start() override;
  void update() override;

  // The label's text for a smoothed frame time: 1 / deltaTime rounded up.
  static std::string format(float deltaTime);

 private:
  float shownFps_ = std::numeric_limits<float>::quiet_NaN();  // the rate last formatted into text_
  std::string text_;
};

}  // namespace game
