/*
 * Shows the panel and sets the time scale to zero, which stays until something sets it back.
 */
#include "mission/GamePause.h"

#include "platform/core/Engine.h"

namespace game {

void GamePause::Pause() {
  show(pausePanel, true);
  engine().time().timeScale = 0.0;
}

const eng::MethodTable& GamePause::methodTable() {
  static const eng::MethodTable t{eng::method("Pause", &GamePause::Pause)};
  return t;
}

}  // namespace game
