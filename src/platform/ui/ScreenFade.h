// A full-screen overlay that fades its image from one opacity to another
// each time it is shown, then hides itself, so that the next showing fades
// again. The fade follows scaled game time.
#pragma once

#include "platform/core/Component.h"

namespace eng::ui {

class ScreenFade : public Behaviour<ScreenFade> {
 public:
  float fromAlpha = 1.0f;
  float toAlpha = 0.0f;
  double seconds = 1.0;    // the fade, from the showing
  double hideAfter = 1.0;  // from the showing

  void onEnable() override;
  void update() override;

 private:
  void apply();
  double elapsed_ = 0.0;
};

}  // namespace eng::ui
