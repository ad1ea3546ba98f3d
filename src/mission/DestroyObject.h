#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// Removes an object after a delay: its own object, or a parent it names
// (debris, spent effects, props a level clears away).
class DestroyObject : public eng::Behaviour<DestroyObject> {
 public:
  bool destroySelf = false;
  eng::Ref<eng::GameObject> parent;
  bool destroyParent = false;

  // Schedules one destruction `time` scaled seconds from now; each call schedules another.
  void DestroyNow(float time);

  void start() override;
  static const eng::MethodTable& methodTable();

 private:
  void DestroyObjectNow();

  float timeforDestroy = 1.0f;
};

}  // namespace game
