#pragma once

#include "mission/LevelScript.h"

namespace game {

// Mission level 8: the spy camera watches the target; on the seventh enemy
// death the bomb-planting agent goes in and the mission ends three seconds
// later.
class Level_8_Controller : public eng::Behaviour<Level_8_Controller, LevelScript> {
 public:
  eng::Ref<eng::GameObject> cameraEffects;
  eng::Ref<eng::GameObject> Spycam;
  eng::Ref<eng::GameObject> FadeIn;
  eng::Ref<eng::GameObject> AgentForBombPlant;

  static constexpr int kDeathsToAgent = 7;
  static constexpr double kBombSeconds = 3.0;

  void StopCutSceneNow() override;
  void EnemyDead();
  static const eng::MethodTable& methodTable();

 private:
  const LevelTraits& traits() const override;
  void StartCutScene() override;
  void StartLevel() override;
  void LevelComplete();

  int enemiesCount = 0;
};

}  // namespace game
