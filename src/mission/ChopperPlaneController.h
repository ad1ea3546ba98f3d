#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// The helicopter flight of the airdrop: twelve seconds in the air behind a
// dark vignette, then the jump, which hands over to the pose switcher.
class ChopperPlaneController : public eng::Behaviour<ChopperPlaneController> {
 public:
  eng::Ref<eng::GameObject> ChopperPlane;
  eng::Ref<eng::GameObject> Player;
  eng::Ref<eng::GameObject> MotionBlurImage;
  eng::Ref<eng::GameObject> MotionBlurVignette_Black;
  eng::Ref<eng::GameObject> MotionBlurVignette_White;

  void start() override;

 private:
  eng::Sequence WaitForJump();
};

}  // namespace game
