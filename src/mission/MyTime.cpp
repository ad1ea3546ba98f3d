/*
 * Splits levelTime into minutes and seconds in start() and launches a sequence that takes one
 * second off after each wait, rewriting the label every time. When both fields are found at zero,
 * the step clears the loop's flag, which ends the sequence, and freezes game time.
 */
#include "mission/MyTime.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Engine.h"

namespace game {

namespace {

// A figure of the display: rounded to a whole number, at least two digits,
// in full when longer.
std::string figure(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  const double whole = std::round(static_cast<double>(value));
  char buf[64];
  // The sign is printed apart because a minus would use up one of the two padded places: -5
  // becomes "-05", not "-5".
  std::snprintf(buf, sizeof buf, "%s%02.0f", whole < 0 ? "-" : "", std::fabs(whole));
  return buf;
}

}  // namespace

void MyTime::start() {
  days = 1.0f;
  hours = 12.0f;
  // A levelTime of 90 gives 1 minute and 30 seconds.
  minutes = std::floor(levelTime / 60.0f);
  seconds = std::fmod(levelTime, 60.0f);
  miliseconds = levelTime * 1000.0f;
  startSequence(TimeCountDown());
}

eng::Sequence MyTime::TimeCountDown() {
  while (enableTimer) {
    co_await eng::wait(1.0);
    UpdateTime();
  }
}

void MyTime::UpdateTime() {
  // Exact comparison works because levelTime is in whole seconds, so steps of 1 land on 0; a
  // fraction such as 0.5 would step past it.
  if (seconds == 0.0f) {
    if (minutes == 0.0f) {
      log("Time Is Zero");
      enableTimer = false;
      engine().time().timeScale = 0.0;
    } else {
      // Borrows a minute: 1:00 is followed by 0:59.
      seconds = 59.0f;
      minutes -= 1.0f;
    }
  } else {
    seconds -= 1.0f;
  }
  UpdateTimerUI();
}

void MyTime::UpdateTimerUI() {
  eng::ui::Text* label = timeDisplayText.get();
  if (!label) return;
  label->text = figure(days) + ":" + figure(hours) + ":" + figure(minutes) + ":" + figure(seconds) + ":" +
                figure(miliseconds);
}

}  // namespace game
