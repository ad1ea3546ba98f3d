/*
 * Shows the intro character for the cut-scene and hides it in StartLevel(), which Skip also calls,
 * so both routes remove it.
 */
#include "mission/Level_7_Controller.h"

namespace game {

const LevelTraits& Level_7_Controller::traits() const { return levelTraits(7); }

void Level_7_Controller::StartCutScene() {
  show(FadeIn);
  show(Player);
}

void Level_7_Controller::StopCutSceneNow() { invoke("StartLevel", 0.01); }

void Level_7_Controller::StartLevel() {
  show(FadeIn);
  show(Player, false);
  enableLevel();
}

const eng::MethodTable& Level_7_Controller::methodTable() { return cutSceneMethods(); }

}  // namespace game
