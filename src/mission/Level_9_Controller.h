#pragma once

#include "mission/LevelScript.h"

namespace game {

// Mission level 9: no cut-scene; the level starts with its one-line
// briefing, and the seventh enemy death shows the destination.
class Level_9_Controller : public eng::Behaviour<Level_9_Controller, LevelScript> {
 public:
  eng::Ref<eng::GameObject> FadeIn;
  eng::Ref<eng::GameObject> DestinationParticle;

  static constexpr int kDeathsToDestination = 7;

  void EnemyDead();
  static const eng::MethodTable& methodTable();

 private:
  const LevelTraits& traits() const override;
  void StartLevel() override;

  int enemiesCount = 0;
};

}  // namespace game
