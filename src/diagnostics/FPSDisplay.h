// A frame-rate read-out in the top-left corner of the screen, drawn in the
// immediate-mode interface pass and sized to the screen: the smoothed real
// frame time and frame rate, "16.7 ms (60 fps)".
#pragma once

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
};

}  // namespace game
