/*
 * Runs the intro character's cut-scene, starts the level and counts enemy deaths towards the
 * destination. Either the end of the cut-scene or the spy view can schedule StartLevel(), and Skip
 * calls it directly.
 */
#include "mission/Level_2_Controller.h"

namespace game {

const LevelTraits& Level_2_Controller::traits() const { return levelTraits(2); }

void Level_2_Controller::StartCutScene() {
  show(FadeIn);
  show(Player);
}

void Level_2_Controller::StopCutSceneNow() { invoke("StartLevel", 1.5); }

void Level_2_Controller::StartLevel() {
  show(Spycam, false);
  show(FadeIn);
  enableLevel();
}

void Level_2_Controller::CutScene2Wait() {
  show(Spycam);
  show(Player, false);
  invoke("StartLevel", 5.0);
}

void Level_2_Controller::EnemyDead() {
  // The count is raised before the test, and only the fifth death equals the limit, so later ones
  // change nothing.
  if (++enemiesCount != kDeathsToDestination) return;
  show(destinationParticle);
  if (eng::Animator* companion = CompanionAnimator.get()) companion->setBool("Sit", false);
}

const eng::MethodTable& Level_2_Controller::methodTable() {
  static const eng::MethodTable t{IntroCharacterScript::methodTable(),
                                  {
                                      eng::method("EnemyDead", &Level_2_Controller::EnemyDead),
                                  }};
  return t;
}

}  // namespace game
