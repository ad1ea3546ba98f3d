// The game's clocks, advanced once at the start of every frame.
// Game logic reads these values and never the wall clock.
#pragma once

#include <cstdint>

namespace eng {

struct Time {
  double timeScale = 1.0;           // the global time scale; 0 pauses the game
  double deltaTime = 0.0;           // scaled frame time
  double unscaledDeltaTime = 0.0;   // real (or fixed-step) frame time
  double smoothDeltaTime = 0.0;     // exponential average of the scaled frame time
  double time = 0.0;                // scaled seconds since the game started
  double unscaledTime = 0.0;        // unscaled seconds since the game started
  std::uint64_t frameCount = 0;     // frames begun so far; the first frame is 1

  void advance(double unscaledDt) {
    unscaledDeltaTime = unscaledDt;
    deltaTime = unscaledDt * timeScale;
    smoothDeltaTime += (deltaTime - smoothDeltaTime) * 0.1;
    time += deltaTime;
    unscaledTime += unscaledDt;
    ++frameCount;
  }
};

// Waits compare times with this tolerance so that sums of a fixed step
// (six steps of 1/60 s) count as the round figure they stand for (0.1 s).
inline constexpr double kTimeEpsilon = 1e-7;

}  // namespace eng
