#pragma once

#include "mission/LevelScript.h"

namespace game {

class ChopperPlaneController;

// Mission level 1: the helicopter flies the player in behind the camera's
// image effects; the intro animation's end fades out and starts the level.
class Level_1_Controller : public eng::Behaviour<Level_1_Controller, LevelScript> {
 public:
  eng::Ref<eng::GameObject> helicopter;
  eng::Ref<eng::GameObject> ImageEffects;
  eng::Ref<eng::GameObject> FadeOut;
  eng::Ref<eng::GameObject> FadeIn;
  eng::Ref<eng::AudioSource> HelicopterAudioSource;
  // The airdrop of a mission that opens with one (else empty): the
  // start-level step ends it.
  eng::Ref<ChopperPlaneController> Airdrop;

  void StopCutSceneNow() override;
  static const eng::MethodTable& methodTable();

 private:
  const LevelTraits& traits() const override;
  void StartCutScene() override;
  void StartLevel() override;
};

}  // namespace game
