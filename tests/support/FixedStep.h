// The step of the fixed clock the tests run the engine on: the game's own
// headless step (runner::kDefaultStep), 60 frames a second.
#pragma once

namespace testsupport {

inline constexpr double kDt = 1.0 / 60.0;

}  // namespace testsupport
