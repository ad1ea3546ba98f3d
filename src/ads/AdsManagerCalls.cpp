/*
 * Forwards advert calls to whichever AdsManager is the current Instance, looked up at the moment
 * of each call. The object holding these methods therefore needs no pointer of its own to a
 * manager, and a call made before one has started or after it is destroyed does nothing.
 */
#include "ads/AdsManagerCalls.h"

#include "ads/AdsManager.h"

namespace game {

namespace {

// The one place that tests Instance for null; new forwarding methods should go through it too.
template <class Call>
void withManager(Call&& call) {
  if (AdsManager* manager = AdsManager::Instance) call(*manager);
}

}  // namespace

void AdsManagerCalls::showInterstatial() {
  withManager([](AdsManager& m) { m.showInterstatial(); });
}
void AdsManagerCalls::showRewardedVideo() {
  withManager([](AdsManager& m) { m.showRewardedVideo(); });
}
void AdsManagerCalls::showBottomBanner() {
  withManager([](AdsManager& m) { m.showBottomBanner(); });
}
void AdsManagerCalls::showTopBanner() {
  withManager([](AdsManager& m) { m.showTopBanner(); });
}
void AdsManagerCalls::hideBanner() {
  withManager([](AdsManager& m) { m.hideBanner(); });
}
void AdsManagerCalls::destroyBanner() {
  withManager([](AdsManager& m) { m.destroyBanner(); });
}
// The spacing j is captured by value and passed on unchanged; the press is counted in the manager,
// so without one it is not counted.
void AdsManagerCalls::showAdOnMainMenuPlayButton(int j) {
  withManager([j](AdsManager& m) { m.showAdOnMainMenuPlayButton(j); });
}
void AdsManagerCalls::showAdOnVehicleSelectionPlayButton(int j) {
  withManager([j](AdsManager& m) { m.showAdOnVehicleSelectionPlayButton(j); });
}

// Uses the same names as AdsManager's own table, so a method can be called by the same name on
// either class.
const eng::MethodTable& AdsManagerCalls::methodTable() {
  static const eng::MethodTable t{
      eng::method("showInterstatial", &AdsManagerCalls::showInterstatial),
      eng::method("showRewardedVideo", &AdsManagerCalls::showRewardedVideo),
      eng::method("showBottomBanner", &AdsManagerCalls::showBottomBanner),
      eng::method("showTopBanner", &AdsManagerCalls::showTopBanner),
      eng::method("hideBanner", &AdsManagerCalls::hideBanner),
      eng::method("destroyBanner", &AdsManagerCalls::destroyBanner),
      eng::method("showAdOnMainMenuPlayButton", &AdsManagerCalls::showAdOnMainMenuPlayButton),
      eng::method("showAdOnVehicleSelectionPlayButton", &AdsManagerCalls::showAdOnVehicleSelectionPlayButton),
  };
  return t;
}

}  // namespace game
