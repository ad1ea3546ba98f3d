// The start of a level that has no script of its own: after a short intro it
// enables the level's Level component (which starts the level) and then shows
// the player's controls. Like the typewriter of the scripted levels, it lets
// game time run, so a mission restarted from the pause panel does not stay
// frozen.
#pragma once

#include "platform/core/Component.h"

namespace game {

class LevelStarter : public eng::Behaviour<LevelStarter> {
 public:
  double startLevelAfter = 0.5;
  double controlsAfter = 1.5;

  void start() override;
  void StartLevel();
  void ShowControls();

  static const eng::MethodTable& methodTable();
};

}  // namespace game
