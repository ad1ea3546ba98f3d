/*
 * Enabling the component passes one interstitial request to the manager, if there is one.
 */
#include "ads/ShowInterstitial.h"

#include "ads/AdsManager.h"

namespace game {

void ShowInterstitial::onEnable() {
  if (AdsManager* manager = AdsManager::Instance) manager->showInterstatial();
}

}  // namespace game
