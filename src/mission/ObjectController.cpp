/*
 * Turns the animation event into a StopCutSceneNow message sent up the object hierarchy, so no
 * reference to the level script is needed. The method table makes AnimationCompleted reachable by
 * name.
 */
#include "mission/ObjectController.h"

#include "platform/core/GameObject.h"

namespace game {

void ObjectController::AnimationCompleted() { object().sendMessageUpwards("StopCutSceneNow"); }

const eng::MethodTable& ObjectController::methodTable() {
  static const eng::MethodTable t{eng::method("AnimationCompleted", &ObjectController::AnimationCompleted)};
  return t;
}

}  // namespace game
