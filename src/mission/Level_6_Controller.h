#pragma once

#include "mission/LevelScript.h"

namespace game {

// Mission level 6: the intro looks through a spy camera; the level starts
// with the player lying prone.
class Level_6_Controller : public eng::Behaviour<Level_6_Controller, LevelScript> {
 public:
  eng::Ref<eng::GameObject> SpyCam;
  eng::Ref<eng::GameObject> ImageEffects;
  eng::Ref<eng::GameObject> FadeIn;

  void StopCutSceneNow() override;
  static const eng::MethodTable& methodTable();

 private:
  const LevelTraits& traits() const override;
  void StartCutScene() override;
  void StartLevel() override;
};

}  // namespace game
