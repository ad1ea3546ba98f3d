// The player's career total of head-shot kills ("HshotStat", shown on the
// profile): each head-shot event of the player adds one. It sits on the
// player of both mission scenes.
#pragma once

#include "platform/core/Component.h"

namespace game {

class HeadShotRecord : public eng::Behaviour<HeadShotRecord> {
 public:
  void CountHeadshot();
  static const eng::MethodTable& methodTable();
};

}  // namespace game
