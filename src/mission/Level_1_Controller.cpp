/*
 * Plays a helicopter cut-scene and clears it away when the level starts. StartLevel() runs one
 * second after the cut-scene's end or directly from Skip, so it hides the helicopter and image
 * effects itself.
 */
#include "mission/Level_1_Controller.h"

#include "mission/ChopperPlaneController.h"

namespace game {

const LevelTraits& Level_1_Controller::traits() const { return levelTraits(1); }

void Level_1_Controller::StartCutScene() {
  show(FadeIn);
  show(helicopter);
  show(ImageEffects);
}

void Level_1_Controller::StopCutSceneNow() {
  show(FadeOut);
  invoke("StartLevel", 1.0);
}

void Level_1_Controller::StartLevel() {
  if (eng::AudioSource* rotor = HelicopterAudioSource.get()) rotor->volume = 0.0f;
  show(ImageEffects, false);
  show(FadeIn);
  show(helicopter, false);
  if (ChopperPlaneController* drop = Airdrop.get()) drop->EndAirdrop();
  enableLevel();
}

const eng::MethodTable& Level_1_Controller::methodTable() { return cutSceneMethods(); }

}  // namespace game
