#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// The helicopter flight of the airdrop: twelve seconds in the air behind a
// dark vignette, then the jump, which hands over to the pose switcher.
// The drop is the intro's: EndAirdrop, called when the level starts, ends it.
class ChopperPlaneController : public eng::Behaviour<ChopperPlaneController> {
 public:
  eng::Ref<eng::GameObject> ChopperPlane;
  eng::Ref<eng::GameObject> Player;
  eng::Ref<eng::GameObject> MotionBlurImage;
  eng::Ref<eng::GameObject> MotionBlurVignette_Black;
  eng::Ref<eng::GameObject> MotionBlurVignette_White;

  void start() override;
  // Ends the set piece at once: the jump is called off, and the rig with its
  // models and cameras and the three overlays go. The overlays belong to the
  // drop's own views; once the level has started the player looks through
  // their own camera, and nothing of the drop is left over it or falls into
  // the arena (after Skip the drop used to go on for some 26 seconds).
  void EndAirdrop();
  static const eng::MethodTable& methodTable();

 private:
  eng::Sequence WaitForJump();
};

}  // namespace game
