/*
 * Turns a delay into a call by name: DestroyNow schedules DestroyObjectNow, which picks the object
 * to remove only when the time is up.
 */
#include "mission/DestroyObject.h"

#include "platform/core/Engine.h"

namespace game {

void DestroyObject::start() {
  if (destroySelf) DestroyNow(timeforDestroy);
}

void DestroyObject::DestroyNow(float time) { invoke("DestroyObjectNow", time); }

void DestroyObject::DestroyObjectNow() {
  // If no parent is there by then, its own object goes instead.
  if (destroyParent)
    if (eng::GameObject* p = parent.get()) {
      engine().destroy(p);
      return;
    }
  engine().destroy(&object());
}

const eng::MethodTable& DestroyObject::methodTable() {
  static const eng::MethodTable t{eng::method("DestroyNow", &DestroyObject::DestroyNow),
                                  eng::method("DestroyObjectNow", &DestroyObject::DestroyObjectNow)};
  return t;
}

}  // namespace game
