/*
 * Runs level 8 from two directions: cut-scene hooks that switch the camera objects, and enemy
 * deaths that arrive by name through the method table. Ending the cut-scene does not start the
 * level at once but schedules StartLevel by name one second later. Deaths are counted until the
 * agent appears, and a second timed call then ends the mission.
 */
#include "mission/Level_8_Controller.h"

#include <string>

#include "mission/Level.h"

namespace game {

const LevelTraits& Level_8_Controller::traits() const { return levelTraits(8); }

void Level_8_Controller::StartCutScene() {
  show(FadeIn);
  show(Spycam);
  show(cameraEffects);
}

void Level_8_Controller::StopCutSceneNow() { invoke("StartLevel", 1.0); }

void Level_8_Controller::StartLevel() {
  show(cameraEffects, false);
  show(Spycam, false);
  show(FadeIn);
  enableLevel();
}

void Level_8_Controller::EnemyDead() {
  ++enemiesCount;
  log(std::to_string(enemiesCount) + "__");
  // An equality test, so the agent and the timed ending are triggered once: deaths 1 to 6 and 8
  // onwards are counted and logged but stop here.
  if (enemiesCount != kDeathsToAgent) return;
  show(AgentForBombPlant);
  invoke("LevelComplete", kBombSeconds);
}

void Level_8_Controller::LevelComplete() {
  if (Level* level = _level.get()) level->EndMission();
}

const eng::MethodTable& Level_8_Controller::methodTable() {
  static const eng::MethodTable t{cutSceneMethods(),
                                  {
                                      eng::method("EnemyDead", &Level_8_Controller::EnemyDead),
                                      eng::method("LevelComplete", &Level_8_Controller::LevelComplete),
                                  }};
  return t;
}

}  // namespace game
