/*
 * Starts a level on two timers that call StartLevel() and ShowControls() by name.
 */
#include "mission/LevelStarter.h"

#include "mission/Level.h"
#include "platform/core/Engine.h"

namespace game {

void LevelStarter::start() {
  engine().time().timeScale = 1.0;
  // Both delays count from this moment, so with the defaults the controls follow the level by one
  // second, not by 1.5.
  invoke("StartLevel", startLevelAfter);
  invoke("ShowControls", controlsAfter);
}

void LevelStarter::StartLevel() {
  if (Level* level = object().get<Level>()) level->setEnabled(true);
}

void LevelStarter::ShowControls() {
  if (Level* level = object().get<Level>()) level->EnableControls();
}

const eng::MethodTable& LevelStarter::methodTable() {
  static const eng::MethodTable t{eng::method("StartLevel", &LevelStarter::StartLevel),
                                  eng::method("ShowControls", &LevelStarter::ShowControls)};
  return t;
}

}  // namespace game
