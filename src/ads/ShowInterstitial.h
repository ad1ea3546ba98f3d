// Asks for an interstitial each time the object that carries it becomes
// active, so a screen can show an advert whenever it opens.
#pragma once

#include "platform/core/Component.h"

namespace game {

class ShowInterstitial : public eng::Behaviour<ShowInterstitial> {
 public:
  void onEnable() override;
};

}  // namespace game
