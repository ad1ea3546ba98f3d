/*
 * Starting the component schedules a call by name that destroys its object, so both "Expire"
 * strings must match.
 */
#include "frontend/EffectLifetime.h"

#include "platform/core/Engine.h"

namespace game {

void EffectLifetime::start() { invoke("Expire", seconds); }

void EffectLifetime::Expire() { engine().destroy(&object()); }

const eng::MethodTable& EffectLifetime::methodTable() {
  static const eng::MethodTable t{eng::method("Expire", &EffectLifetime::Expire)};
  return t;
}

}  // namespace game
