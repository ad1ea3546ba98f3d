#pragma once

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/kits/Animator.h"
#include "platform/kits/AutoMover.h"

namespace game {

// The truck ride of a level's intro: drive, stop at the barrier, cut the
// view, open the barrier, drive on, stop, and put the player at the start
// point, all on one timeline from the moment the component first runs.
class TruckController : public eng::Behaviour<TruckController> {
 public:
  std::vector<eng::Ref<eng::AutoMover>> _ControllerScripts;
  eng::Ref<eng::Animator> _barrier_Pole_Animator;
  eng::Ref<eng::GameObject> Camera;
  eng::Ref<eng::GameObject> camera2ndPosition;
  eng::Ref<eng::GameObject> player;
  eng::Ref<eng::GameObject> playerStratPosition;

  void start() override;
  static const eng::MethodTable& methodTable();

 private:
  void StratMove();
  void StopMove();
  void ChangeCamera();
  void OpenGate();
  void ActivatePlayer();
  void setMoving(bool on);

  eng::Ref<eng::AudioSource> _AudioSource;
};

}  // namespace game
