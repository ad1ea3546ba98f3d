#pragma once

#include "mission/LevelScript.h"

namespace game {

// Mission level 7: an intro character plays the opening; the level starts
// the moment its animation ends.
class Level_7_Controller : public eng::Behaviour<Level_7_Controller, LevelScript> {
 public:
  eng::Ref<eng::GameObject> Player;  // the intro character
  eng::Ref<eng::GameObject> FadeIn;

  void StopCutSceneNow() override;
  static const eng::MethodTable& methodTable();

 private:
  const LevelTraits& traits() const override;
  void StartCutScene() override;
  void StartLevel() override;
};

}  // namespace game
