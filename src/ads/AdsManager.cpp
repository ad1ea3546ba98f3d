#include "ads/AdsManager.h"

#include "platform/core/Engine.h"
#include "state/Prefs.h"

namespace game {

eng::AdNetwork* AdsManager::network() const { return engine().find<eng::AdNetwork>(); }

void AdsManager::start() {
  Instance = this;
  engine().dontDestroyOnLoad(object());
  initAdUnits();
  Prefs(*this).setInt("Interstatial_id", 0);
}

void AdsManager::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AdsManager::initAdUnits() {
  no_of_interstatial_ids = static_cast<int>(interstatial_adunit_array.size()) - 1;
  no_of_rewarded_ids = static_cast<int>(rewarded_adunit_array.size()) - 1;
  banner_id = Prefs(*this).getInt("Banner_id", 0);
  for (const auto& id : interstatial_adunit_array) interstatialLoaded.emplace(id, false);
  for (const auto& id : rewarded_adunit_array) rewardedLoaded.emplace(id, false);
  eng::AdNetwork* net = network();
  if (!net) return;
  net->registerBannerUnits(banner_adunit_array);
  net->registerInterstitialUnits(interstatial_adunit_array);
  net->registerRewardedVideoUnits(rewarded_adunit_array);
  if (!rewarded_adunit_array.empty()) net->startRewardedVideoService();
  GetMediationSettings();
  requestInterstatials();
  requestRewardedVideo();
}

void AdsManager::GetMediationSettings() { mediationSettings.clear(); }

void AdsManager::requestInterstatials() {
  if (eng::AdNetwork* net = network())
    for (const auto& id : interstatial_adunit_array) net->requestInterstitial(id, "");
}

void AdsManager::requestRewardedVideo() {
  for (const auto& id : rewarded_adunit_array) requestRewardedVideoFor(id);
}

void AdsManager::requestRewardedVideoFor(const std::string& adUnit) {
  if (eng::AdNetwork* net = network())
    net->requestRewardedVideo(adUnit, mediationSettings, kRewardedKeywords, kLatitude, kLongitude, kCustomerId);
}

// A stored index outside the unit list (an old save, an emptied list) shows
// nothing and puts the rotation back at the first unit.
void AdsManager::showInterstatial() {
  eng::SaveStore& prefs = Prefs(*this);
  const int i = prefs.getInt("Interstatial_id", 0);
  log("show ads");
  if (i < 0 || i >= static_cast<int>(interstatial_adunit_array.size())) {
    prefs.setInt("Interstatial_id", 0);
    return;
  }
  const std::string& u = interstatial_adunit_array[static_cast<std::size_t>(i)];
  auto it = interstatialLoaded.find(u);
  if (it == interstatialLoaded.end() || !it->second) return;
  if (eng::AdNetwork* net = network()) net->showInterstitial(u);
  prefs.setInt("Interstatial_id", i < no_of_interstatial_ids ? i + 1 : 0);
}

void AdsManager::showRewardedVideo() {
  eng::SaveStore& prefs = Prefs(*this);
  const int i = prefs.getInt("Rewarded_id", 0);
  if (i < 0 || i >= static_cast<int>(rewarded_adunit_array.size())) {
    prefs.setInt("Rewarded_id", 0);
    return;
  }
  const std::string& u = rewarded_adunit_array[static_cast<std::size_t>(i)];
  auto it = rewardedLoaded.find(u);
  if (it == rewardedLoaded.end() || !it->second) return;
  if (eng::AdNetwork* net = network()) net->showRewardedVideo(u);
  prefs.setInt("Rewarded_id", i < no_of_rewarded_ids ? i + 1 : 0);
}

std::string AdsManager::bannerUnit() const {
  if (banner_adunit_array.empty()) return {};
  if (banner_id < 0 || banner_id >= static_cast<int>(banner_adunit_array.size())) return banner_adunit_array.front();
  return banner_adunit_array[static_cast<std::size_t>(banner_id)];
}

void AdsManager::showBottomBanner() {
  if (eng::AdNetwork* net = network()) {
    net->createBanner(bannerUnit(), eng::BannerPosition::BottomCentre);
    net->showBanner(bannerUnit(), true);
  }
}

void AdsManager::showTopBanner() {
  if (eng::AdNetwork* net = network()) {
    net->createBanner(bannerUnit(), eng::BannerPosition::TopCentre);
    net->showBanner(bannerUnit(), true);
  }
}

void AdsManager::hideBanner() {
  if (eng::AdNetwork* net = network()) net->showBanner(bannerUnit(), false);
}

void AdsManager::destroyBanner() {
  if (eng::AdNetwork* net = network()) net->destroyBanner(bannerUnit());
}

void AdsManager::showAdOnMainMenuPlayButton(int j) {
  eng::SaveStore& prefs = Prefs(*this);
  const int c = prefs.getInt("play_click_count", 1);
  prefs.setInt("play_click_count", c + 1);
  if (j >= 1 && c % j == 0) showInterstatial();
}

void AdsManager::showAdOnVehicleSelectionPlayButton(int j) {
  eng::SaveStore& prefs = Prefs(*this);
  const int c = prefs.getInt("play_click_count1", 0);
  prefs.setInt("play_click_count1", c + 1);
  if (j >= 1 && c % j == 0) showInterstatial();
}

void AdsManager::interstatialAdLoaded(const std::string& adUnit) { interstatialLoaded[adUnit] = true; }
void AdsManager::interstatialAdDismissed(const std::string& adUnit) { interstatialLoaded[adUnit] = false; }
void AdsManager::rewardedAdLoaded(const std::string& adUnit) { rewardedLoaded[adUnit] = true; }
void AdsManager::rewardedAdDismissed(const std::string& adUnit) { rewardedLoaded[adUnit] = false; }

const eng::MethodTable& AdsManager::methodTable() {
  static const eng::MethodTable t{
      eng::method("showInterstatial", &AdsManager::showInterstatial),
      eng::method("showRewardedVideo", &AdsManager::showRewardedVideo),
      eng::method("showBottomBanner", &AdsManager::showBottomBanner),
      eng::method("showTopBanner", &AdsManager::showTopBanner),
      eng::method("hideBanner", &AdsManager::hideBanner),
      eng::method("destroyBanner", &AdsManager::destroyBanner),
      eng::method("showAdOnMainMenuPlayButton", &AdsManager::showAdOnMainMenuPlayButton),
      eng::method("showAdOnVehicleSelectionPlayButton", &AdsManager::showAdOnVehicleSelectionPlayButton),
  };
  return t;
}

}  // namespace game
