/*
 * Plays a fixed timeline: start queues every step at once, and the delays, all counted from that
 * moment, set their order. Steps are queued by name, so the strings given to invoke must match
 * those in the method table. Moving and stopping switch the movers and the sound together.
 */
#include "mission/TruckController.h"

#include "platform/core/Engine.h"

namespace game {

namespace {
void copyPose(eng::GameObject& to, const eng::GameObject& from) {
  to.transform().setPosition(from.transform().position());
  to.transform().setRotation(from.transform().rotation());
}
}  // namespace

void TruckController::start() {
  // Fetched before the first step so that setMoving can switch it; an object without a sound
  // source still drives.
  _AudioSource = object().get<eng::AudioSource>();
  // Independent steps: each runs even when an earlier one had nothing to act on.
  invoke("StratMove", 1.0);
  invoke("StopMove", 6.45);
  invoke("ChangeCamera", 6.55);
  invoke("OpenGate", 6.58);
  invoke("StratMove", 7.8);
  invoke("StopMove", 13.3);
  invoke("ActivatePlayer", 14.0);
}

void TruckController::setMoving(bool on) {
  // Empty references in the list are skipped, so one lost mover does not hold up the others.
  for (const auto& mover : _ControllerScripts)
    if (eng::AutoMover* m = mover.get()) m->setEnabled(on);
  if (eng::AudioSource* s = _AudioSource.get()) s->setEnabled(on);
}

void TruckController::StratMove() { setMoving(true); }

void TruckController::StopMove() { setMoving(false); }

void TruckController::ChangeCamera() {
  if (Camera && camera2ndPosition) copyPose(*Camera, *camera2ndPosition);
}

void TruckController::OpenGate() {
  if (eng::Animator* a = _barrier_Pole_Animator.get()) a->setEnabled(true);
}

void TruckController::ActivatePlayer() {
  if (player && playerStratPosition) copyPose(*player, *playerStratPosition);
  // The intro camera goes last, since ChangeCamera needs it at 6.55 and nothing on the timeline
  // uses it after this.
  if (eng::GameObject* cam = Camera.get()) engine().destroy(cam);
}

const eng::MethodTable& TruckController::methodTable() {
  static const eng::MethodTable t{
      eng::method("StratMove", &TruckController::StratMove),   eng::method("StopMove", &TruckController::StopMove),
      eng::method("ChangeCamera", &TruckController::ChangeCamera), eng::method("OpenGate", &TruckController::OpenGate),
      eng::method("ActivatePlayer", &TruckController::ActivatePlayer)};
  return t;
}

}  // namespace game
