/*
 * Shows the spy-camera intro and removes it when the level starts.
 */
#include "mission/Level_6_Controller.h"

#include "mission/Level.h"

namespace game {

const LevelTraits& Level_6_Controller::traits() const { return levelTraits(6); }

void Level_6_Controller::StartCutScene() {
  show(FadeIn);
  show(SpyCam);
  show(ImageEffects);
}

void Level_6_Controller::StopCutSceneNow() { invoke("StartLevel", 0.5); }

void Level_6_Controller::StartLevel() {
  show(FadeIn);
  show(SpyCam, false);
  show(ImageEffects, false);
  enableLevel();
  // The input state is reached through the level, whose template received it from
  // LevelManager::start(); without either, the prone hold is skipped.
  if (Level* level = _level.get())
    if (eng::InputState* input = level->_InputState.get()) input->proneHold = true;
}

const eng::MethodTable& Level_6_Controller::methodTable() { return cutSceneMethods(); }

}  // namespace game
