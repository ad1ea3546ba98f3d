#pragma once

#include "mission/LevelScript.h"

namespace game {

// Mission level 2: the intro character runs in under the spy camera; the
// agent's trigger cuts to the spy view and starts the level six seconds
// later. The fifth enemy death shows the destination and stands the seated
// companion up.
class Level_2_Controller : public eng::Behaviour<Level_2_Controller, IntroCharacterScript> {
 public:
  eng::Ref<eng::Animator> CompanionAnimator;
  eng::Ref<eng::GameObject> destinationParticle;
  eng::Ref<eng::GameObject> Spycam;
  eng::Ref<eng::GameObject> FadeIn;

  static constexpr int kDeathsToDestination = 5;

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
