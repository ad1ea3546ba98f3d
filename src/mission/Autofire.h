// Fires the player's gun by itself while the middle of the view rests on an
// enemy fighter aircraft (an object named "FighterInterceptor").
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Visuals.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/InputState.h"

namespace game {

class Autofire : public eng::Behaviour<Autofire> {
 public:
  eng::Ref<eng::InputState> _InputState;
  eng::RaycastHit hit;

  void start() override;
  void update() override;

 private:
  eng::Ref<eng::Camera> cam;
};

}  // namespace game
