/*
 * Drives its cut-scene, level start and missiles as a chain of timed calls, each scheduling the
 * next by name. Unskipped, the cut-scene ends at 5 seconds, the level starts at 7 and the missiles
 * follow at 10, 13 and 16. FighterPlaneDestroyed() stands apart from that chain and ends the
 * mission by its own count.
 */
#include "mission/Level_4_Controller.h"

#include "mission/Level.h"
#include "mission/ShootMissile.h"
#include "platform/core/Engine.h"

namespace game {

const LevelTraits& Level_4_Controller::traits() const { return levelTraits(4); }

// Runs once, from start() or from an earlier Skip, so the count is set before the level begins and
// is not refilled later.
void Level_4_Controller::takeReferences() { fighterPlaneCount = NumberfighterPlane; }

void Level_4_Controller::StartCutScene() {
  show(FadeIn);
  show(CloudsParticle);
  invoke("StopCutSceneNow", kCutSceneSeconds);
}

void Level_4_Controller::StopCutSceneNow() {
  // Skip has started the level already.
  if (skipped()) return;
  show(FadeOut);
  invoke("StartLevel", kFadeSeconds);
}

void Level_4_Controller::StartLevel() {
  if (eng::Camera* camera = planesCamera.get()) camera->setEnabled(false);
  show(CloudsParticle, false);
  show(FadeIn);
  enableLevel();
  engine().renderSettings().fog = false;
  invoke("FireMissile_1", kMissileInterval);
}

void Level_4_Controller::launch(std::size_t index) {
  // An index past the list or an empty entry launches nothing, yet the chain goes on, since the
  // callers schedule the next missile regardless.
  eng::AutoMover* mover = index < missile.size() ? missile[index].get() : nullptr;
  if (!mover) return;
  // Detached first, so the missile flies on its own and no longer follows its former parent.
  mover->object().setParent(nullptr, true);
  mover->setEnabled(true);
  if (ShootMissile* steering = mover->object().get<ShootMissile>()) steering->setEnabled(true);
}

void Level_4_Controller::FireMissile_1() {
  launch(0);
  invoke("FireMissile_2", kMissileInterval);
}

void Level_4_Controller::FireMissile_2() {
  launch(1);
  invoke("FireMissile_3", kMissileInterval);
}

void Level_4_Controller::FireMissile_3() { launch(2); }

void Level_4_Controller::FighterPlaneDestroyed() {
  // An equality test: with no planes in the count the first loss takes it below zero for good.
  if (--fighterPlaneCount != 0) return;
  log("Complete");
  if (Level* level = _level.get()) level->EndMission();
}

const eng::MethodTable& Level_4_Controller::methodTable() {
  static const eng::MethodTable t{cutSceneMethods(),
                                  {
                                      eng::method("FireMissile_1", &Level_4_Controller::FireMissile_1),
                                      eng::method("FireMissile_2", &Level_4_Controller::FireMissile_2),
                                      eng::method("FireMissile_3", &Level_4_Controller::FireMissile_3),
                                      eng::method("FighterPlaneDestroyed", &Level_4_Controller::FighterPlaneDestroyed),
                                  }};
  return t;
}

}  // namespace game
