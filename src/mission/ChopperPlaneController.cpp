/*
 * Runs the flight as one timed sequence begun in start(): dark overlay on, a wait, then the change
 * to the jump. EndAirdrop hides the overlays and the player whatever stage the sequence has
 * reached.
 */
#include "mission/ChopperPlaneController.h"

#include "mission/CutSceneController.h"
#include "platform/core/Engine.h"

namespace game {

void ChopperPlaneController::start() {
  show(MotionBlurVignette_Black, true);
  engine().time().timeScale = 1.0;
  startSequence(WaitForJump());
}

eng::Sequence ChopperPlaneController::WaitForJump() {
  co_await eng::wait(12.0);
  show(MotionBlurVignette_Black, false);
  show(MotionBlurImage, true);
  show(MotionBlurVignette_White, true);
  // The player leaves its parent before the aircraft is hidden, because hiding a parent hides its
  // children too.
  if (eng::GameObject* p = Player.get()) p->setParent(nullptr, true);
  show(ChopperPlane, false);
  show(Player, true);
  // Enabled last, once the falling player is visible.
  if (CutSceneController* poses = object().get<CutSceneController>()) poses->setEnabled(true);
}

void ChopperPlaneController::EndAirdrop() {
  show(MotionBlurImage, false);
  show(MotionBlurVignette_Black, false);
  show(MotionBlurVignette_White, false);
  show(Player, false);
  // Its own object going stops the flight's sequence and the pose switcher.
  object().setActive(false);
}

const eng::MethodTable& ChopperPlaneController::methodTable() {
  static const eng::MethodTable t{eng::method("EndAirdrop", &ChopperPlaneController::EndAirdrop)};
  return t;
}

}  // namespace game
