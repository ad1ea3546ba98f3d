// Lets a control of any scene reach the ad manager, which lives on a
// surviving object of its own: a button is bound to this component on its
// screen, and each call is handed on to AdsManager::Instance when it is made.
// Without a manager a call does nothing.
#pragma once

#include "platform/core/Component.h"

namespace game {

class AdsManagerCalls : public eng::Behaviour<AdsManagerCalls> {
 public:
  void showInterstatial();
  void showRewardedVideo();
  void showBottomBanner();
  void showTopBanner();
  void hideBanner();
  void destroyBanner();
  void showAdOnMainMenuPlayButton(int j);
  void showAdOnVehicleSelectionPlayButton(int j);

  static const eng::MethodTable& methodTable();
};

}  // namespace game
