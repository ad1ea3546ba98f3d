#pragma once

#include "mission/LevelScript.h"

namespace game {

// Mission level 3: like level 2 the intro character runs in with the agent,
// but the agent's trigger only switches to the spy view; the level starts
// when the intro animation ends (or at Skip). The sixth enemy death shows
// the destination.
class Level_3_Controller : public eng::Behaviour<Level_3_Controller, IntroCharacterScript> {
 public:
  eng::Ref<eng::GameObject> cameraEffects;
  eng::Ref<eng::GameObject> Spycam;
  eng::Ref<eng::GameObject> FadeIn;
  eng::Ref<eng::GameObject> destinationParticle;

  static constexpr int kDeathsToDestination = 6;

  void StopCutSceneNow() override;
  void EnemyDead();
  static const eng::MethodTable& methodTable();

 private:
  const LevelTraits& traits() const override;
  void StartCutScene() override;
  void StartLevel() override;
  void CutScene2Wait() override;

  int enemiesCount = 0;
};

}  // namespace game
