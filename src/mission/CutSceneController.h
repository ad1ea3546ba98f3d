#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// Swaps the airdrop's player model between its poses (falling, under the
// canopy, landed) and switches the screen overlays that go with them.
// Disabled in the scene; the jump enables it.
class CutSceneController : public eng::Behaviour<CutSceneController> {
 public:
  eng::Ref<eng::GameObject> PlayerJumping;
  eng::Ref<eng::GameObject> PlayerWithParachute;
  eng::Ref<eng::GameObject> PlayerFallOnGround;
  eng::Ref<eng::GameObject> MotionBlurImage;
  eng::Ref<eng::GameObject> MotionBlurVignette_White;

  void start() override;
  // Positions are carried from one model to the next; orientations are not.
  void OpenParachute();
  void CloseParachute();
  static const eng::MethodTable& methodTable();
};

}  // namespace game
