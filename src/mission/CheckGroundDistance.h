#pragma once

#include "mission/CutSceneController.h"
#include "platform/core/Component.h"

namespace game {

// Measures the height above the ground under the falling player each frame:
// at 30 units it opens the parachute, at 3 (once open) it lands.
class CheckGroundDistance : public eng::Behaviour<CheckGroundDistance> {
 public:
  eng::Ref<CutSceneController> _CutSceneController;

  // Layers 1, 2 and 4 are not ground.
  static constexpr int kGroundMask = ~22;

  void update() override;

 private:
  void CalculateGroundDistance();

  float groundDistance = 0.0f;
  bool parachuteOpen = false;
};

// Rounds to the nearest whole number, halves to the even neighbour.
float roundHalfToEven(float value);

}  // namespace game
