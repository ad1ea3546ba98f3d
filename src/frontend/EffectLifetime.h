// A copied effect (the purchase sparkle) that removes itself after its
// lifetime, so repeated purchases do not pile copies up on the stage.
#pragma once

#include "platform/core/Component.h"

namespace game {

class EffectLifetime : public eng::Behaviour<EffectLifetime> {
 public:
  double seconds = 1.5;
  void start() override;
  static const eng::MethodTable& methodTable();

 private:
  void Expire();
};

}  // namespace game
