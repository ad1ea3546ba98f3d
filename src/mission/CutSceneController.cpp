/*
 * Moves the drop from falling to canopy to landed, with one model shown at a time. Each step takes
 * its position from the model before it, so OpenParachute has to come before CloseParachute.
 */
#include "mission/CutSceneController.h"

#include "platform/core/Engine.h"

namespace game {

namespace {
// If either object is missing, the model stays where it is.
void moveTo(const eng::Ref<eng::GameObject>& what, const eng::Ref<eng::GameObject>& where) {
  if (what && where) what->transform().setPosition(where->transform().position());
}
}  // namespace

void CutSceneController::start() { engine().time().timeScale = 1.0; }

void CutSceneController::OpenParachute() {
  show(PlayerJumping, false);
  show(MotionBlurImage, false);
  // Placed before it is shown, so the canopy model does not appear at its old position first.
  moveTo(PlayerWithParachute, PlayerJumping);
  show(PlayerWithParachute, true);
}

void CutSceneController::CloseParachute() {
  show(PlayerWithParachute, false);
  moveTo(PlayerFallOnGround, PlayerWithParachute);
  show(PlayerFallOnGround, true);
  show(MotionBlurVignette_White, false);
}

const eng::MethodTable& CutSceneController::methodTable() {
  static const eng::MethodTable t{eng::method("OpenParachute", &CutSceneController::OpenParachute),
                                  eng::method("CloseParachute", &CutSceneController::CloseParachute)};
  return t;
}

}  // namespace game
