#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// Steers a launched missile: keeps its nose on the target while its mover
// drives it forward, and arms its explosive when it strikes the object named
// "MissileEnd". Disabled until the level script launches the missile.
class ShootMissile : public eng::Behaviour<ShootMissile> {
 public:
  eng::Ref<eng::GameObject> target;
  eng::Ref<eng::GameObject> trail;  // the smoke trail, shown at launch

  static constexpr const char* kStrikePoint = "MissileEnd";

  void start() override;
  void update() override;
  void onCollisionEnter(const eng::Collision& collision) override;

 private:
  void faceTarget();
};

}  // namespace game
