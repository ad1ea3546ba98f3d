/*
 * Shows the truck ride, brings the truck to rest and starts the level. stopTruck() serves both the
 * end of the ride and Skip, which calls it after StartLevel().
 */
#include "mission/Level_5_Controller.h"

namespace game {

const LevelTraits& Level_5_Controller::traits() const { return levelTraits(5); }

void Level_5_Controller::takeReferences() {
  eng::GameObject* truck = Truck.get();
  // Without a truck both references stay empty, which stopTruck() tests before use.
  TruckAnimator = eng::Ref<eng::Animator>(truck ? truck->get<eng::Animator>() : nullptr);
  TruckAudioSource = eng::Ref<eng::AudioSource>(truck ? truck->get<eng::AudioSource>() : nullptr);
}

void Level_5_Controller::StartCutScene() {
  show(FadeIn);
  show(Truck);
}

void Level_5_Controller::stopTruck() {
  if (eng::AudioSource* sound = TruckAudioSource.get()) sound->volume = 0.0f;
  if (eng::Animator* animator = TruckAnimator.get()) animator->setEnabled(false);
  for (const auto& tyre : tyres)
    if (eng::AutoMover* spinner = tyre.get()) spinner->setEnabled(false);
}

void Level_5_Controller::StopCutSceneNow() {
  stopTruck();
  invoke("StartLevel", 0.4);
}

void Level_5_Controller::StartLevel() {
  show(FadeIn);
  // Only the ride camera is hidden; the truck itself stays in the scene.
  show(TruckCamera, false);
  enableLevel();
}

const eng::MethodTable& Level_5_Controller::methodTable() { return cutSceneMethods(); }

}  // namespace game
