// Tuning values of the menu scene's screens.
#pragma once

namespace content {

class Value;

// `loadingSpeed`: the loading bar's speed in percent per second of frame
// time. `wheelSpeed`: the lottery wheel's starting speed factor, a positive
// multiple of 20 (the wheel slows by 20 every two seconds and stops at 0).
// `sensitivityMin`/`sensitivityMax`: the range of the look-sensitivity slider.
struct Menu {
  double loadingSpeed = 70.0;
  int wheelSpeed = 100;
  double sensitivityMin = 0.01;
  double sensitivityMax = 1.0;
};

// Reads menu.json: {"loadingSpeed", "wheelSpeed", "sensitivity": {"min", "max"}}.
Menu readMenu(const Value& root);

}  // namespace content
