#pragma once

#include "platform/core/Component.h"

namespace game {

// Passes the end of a level's intro animation on to the level script, which
// then ends its cut-scene. An animation event calls AnimationCompleted.
class ObjectController : public eng::Behaviour<ObjectController> {
 public:
  void AnimationCompleted();
  static const eng::MethodTable& methodTable();
};

}  // namespace game
