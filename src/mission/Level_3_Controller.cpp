/*
 * Shows the intro character, then the spy view, and counts enemy deaths once the mission is under
 * way.
 */
#include "mission/Level_3_Controller.h"

namespace game {

const LevelTraits& Level_3_Controller::traits() const { return levelTraits(3); }

void Level_3_Controller::StartCutScene() {
  show(FadeIn);
  show(Player);
}

void Level_3_Controller::StopCutSceneNow() { invoke("StartLevel", 1.0); }

// Player is not hidden here: CutScene2Wait() does that, and Skip runs skipOwnStep() before this
// step.
void Level_3_Controller::StartLevel() {
  show(FadeIn);
  show(cameraEffects, false);
  show(Spycam, false);
  enableLevel();
}

void Level_3_Controller::CutScene2Wait() {
  show(Player, false);
  show(cameraEffects);
  show(Spycam);
}

void Level_3_Controller::EnemyDead() {
  // The count runs on past six, but the test holds just once.
  if (++enemiesCount == kDeathsToDestination) show(destinationParticle);
}

const eng::MethodTable& Level_3_Controller::methodTable() {
  static const eng::MethodTable t{IntroCharacterScript::methodTable(),
                                  {
                                      eng::method("EnemyDead", &Level_3_Controller::EnemyDead),
                                  }};
  return t;
}

}  // namespace game
