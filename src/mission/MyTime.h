#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

// A countdown clock a scene can carry: it ticks once a second of game time,
// shows what is left, and when the allowance has run out freezes the game
// (time scale 0). Running out is final and is no mission result.
class MyTime : public eng::Behaviour<MyTime> {
 public:
  float levelTime = 900000.0f;  // whole seconds
  eng::Ref<eng::ui::Text> timeDisplayText;

  void start() override;

 private:
  eng::Sequence TimeCountDown();
  void UpdateTime();
  void UpdateTimerUI();

  float days = 0.0f;
  float hours = 0.0f;
  float minutes = 0.0f;
  float seconds = 0.0f;
  float miliseconds = 0.0f;
  bool enableTimer = true;
};

}  // namespace game
