// A frame-rate read-out in the top-left corner of the screen, drawn in the
// immediate-mode interface pass and sized to the screen: the smoothed real
// frame time and frame rate, "16.7 ms (60 fps)". The text is made only when
// a window draws the pass, and formatted again only when what it reads
// changes.
#pragma once

#include <limits>
#include <string>

#include "platform/core/Component.h"

namespace game {

class FPSDisplay : public eng::Behaviour<FPSDisplay> {
 public:
  void update() override;
  void onGui() override;

  // The read-out for a frame time in seconds: milliseconds to one decimal,
  // frames per second to a whole number, halves rounded away from zero.
  static std::string format(float deltaTime);
  // The font size and label height on a screen `screenHeight` pixels high.
  static int fontSize(int screenHeight) { return (2 * screenHeight) / 100; }
  float smoothedDeltaTime() const { return deltaTime; }

 private:
  float deltaTime = 0.0f;
  // The tenths of milliseconds and the whole frames per second last
  // formatted into text_.
  double shownTenths_ = std::numeric_limits<double>::quiet_NaN();
  double shownFps_ = std::numeric_limits<double>::quiet_NaN();
  std::string text_;
};

}  // namespace game
