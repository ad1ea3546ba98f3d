/*
 * Starts level 9 by showing the fade and enabling the level at once, then counts enemy deaths,
 * received by name through the method table, towards the destination marker.
 */
#include "mission/Level_9_Controller.h"

namespace game {

const LevelTraits& Level_9_Controller::traits() const { return levelTraits(9); }

void Level_9_Controller::StartLevel() {
  show(FadeIn);
  enableLevel();
}

void Level_9_Controller::EnemyDead() {
  // The count includes this death before the test, so the seventh shows the marker and later ones
  // no longer match.
  if (++enemiesCount == kDeathsToDestination) show(DestinationParticle);
}

const eng::MethodTable& Level_9_Controller::methodTable() {
  static const eng::MethodTable t{LevelScript::methodTable(),
                                  {
                                      eng::method("EnemyDead", &Level_9_Controller::EnemyDead),
                                  }};
  return t;
}

}  // namespace game
