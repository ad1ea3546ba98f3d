// The game's one contact with the advert network: registers the ad units,
// asks for interstitials and rewarded videos, remembers which units hold a
// loaded advert, and shows adverts in rotation. Single, reached through
// Instance, and it survives scene loads.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Component.h"
#include "state/SaveKeys.h"

namespace game {

class AdsManager : public eng::Behaviour<AdsManager> {
 public:
  // Set when the manager starts, cleared when it is destroyed.
  static inline AdsManager* Instance = nullptr;

  std::vector<std::string> banner_adunit_array;
  std::vector<std::string> interstatial_adunit_array;
  std::vector<std::string> rewarded_adunit_array;
  std::vector<eng::MediationSetting> mediationSettings;
  std::map<std::string, bool> interstatialLoaded;
  std::map<std::string, bool> rewardedLoaded;
  int no_of_interstatial_ids = 0;
  int no_of_rewarded_ids = 0;
  int banner_id = 0;

  // The fixed arguments of every rewarded-video request.
  static constexpr const char* kRewardedKeywords = "rewarded video,commando ad network";
  static constexpr double kLatitude = 37.7833;
  static constexpr double kLongitude = 122.4167;
  static constexpr const char* kCustomerId = "customer101";

  void start() override;
  void onDestroy() override;

  void initAdUnits();
  void showInterstatial();
  void showRewardedVideo();
  void showBottomBanner();
  void showTopBanner();
  void hideBanner();
  void destroyBanner();
  void showAdOnMainMenuPlayButton(int j);
  void showAdOnVehicleSelectionPlayButton(int j);
  void interstatialAdLoaded(const std::string& adUnit);
  void interstatialAdDismissed(const std::string& adUnit);
  void rewardedAdLoaded(const std::string& adUnit);
  void rewardedAdDismissed(const std::string& adUnit);

  // A rewarded-video request with the fixed arguments: the one way the game
  // asks for a rewarded video, here and in the event listener.
  static void sendRewardedVideoRequest(eng::AdNetwork& network, const std::string& adUnit,
                                       const std::vector<eng::MediationSetting>& settings);

  static const eng::MethodTable& methodTable();

 private:
  void requestInterstatials();
  void requestRewardedVideo();
  void GetMediationSettings();
  // The rotation index stored under `key`, or 0 (stored back) when the
  // stored one lies outside a list of `count` units.
  int rotationIndex(const save::Key<std::int32_t>& key, std::size_t count);
  std::string bannerUnit() const;
  eng::AdNetwork* network() const;
};

}  // namespace game
