/*
 * Adds one to the saved total on each call and keeps no count of its own.
 */
#include "mission/HeadShotRecord.h"

#include "state/Prefs.h"

namespace game {

void HeadShotRecord::CountHeadshot() { save::add(Prefs(*this), save::kHeadShots, 1); }

const eng::MethodTable& HeadShotRecord::methodTable() {
  static const eng::MethodTable t{eng::method("CountHeadshot", &HeadShotRecord::CountHeadshot)};
  return t;
}

}  // namespace game
