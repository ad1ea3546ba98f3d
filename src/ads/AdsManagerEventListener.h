// Feeds the advert network's events back into the game: keeps the ad
// manager's loaded flags up to date, asks for a fresh advert as soon as one
// has been used or has expired, and turns the rewarded-video events into the
// save-store flags the coins screen polls. It subscribes to all twenty events
// when it becomes enabled and lets go of them all when it is disabled.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ads/AdsManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Component.h"

namespace game {

class AdsManagerEventListener : public eng::Behaviour<AdsManagerEventListener> {
 public:
  static constexpr std::size_t kEventCount = 20;

  AdsManagerEventListener() = default;
  // A copy has subscriptions of its own once it is enabled, never the original's.
  AdsManagerEventListener(const AdsManagerEventListener& other) : Behaviour(other) {}

  void onEnable() override;
  void onDisable() override;

 private:
  void onAdLoadedEvent(float height);
  void onAdFailedEvent(const std::string& errorMsg);
  void onAdClickedEvent(const std::string& adUnitId);
  void onAdExpandedEvent(const std::string& adUnitId);
  void onAdCollapsedEvent(const std::string& adUnitId);

  void onInterstitialLoadedEvent(const std::string& adUnitId);
  void onInterstitialFailedEvent(const std::string& errorCode);
  void onInterstitialShownEvent(const std::string& adUnitId);
  void onInterstitialClickedEvent(const std::string& adUnitId);
  void onInterstitialDismissedEvent(const std::string& adUnitId);
  void onInterstitialExpiredEvent(const std::string& adUnitId);

  void onRewardedVideoLoadedEvent(const std::string& adUnitId);
  void onRewardedVideoFailedEvent(const std::string& errorMsg);
  void onRewardedVideoExpiredEvent(const std::string& adUnitId);
  void onRewardedVideoShownEvent(const std::string& adUnitId);
  void onRewardedVideoClickedEvent(const std::string& adUnitId);
  void onRewardedVideoFailedToPlayEvent(const std::string& errorMsg);
  void onRewardedVideoReceivedRewardEvent(const eng::AdReward& reward);
  void onRewardedVideoClosedEvent(const std::string& adUnitId);
  void onRewardedVideoLeavingApplicationEvent(const std::string& adUnitId);

  // A used, dismissed or expired interstitial: clear the unit and ask again.
  void replaceInterstitial(const std::string& adUnitId);
  // The same for a rewarded video.
  void replaceRewardedVideo(const std::string& adUnitId);
  void unsubscribe();
  // Calls visit(event, handler) for the twenty events in subscription order.
  template <class Visit>
  static void forEachEvent(eng::AdEvents& events, Visit&& visit);

  eng::Ref<AdsManager> adsManager;
  std::array<std::uint64_t, kEventCount> tokens_{};  // 0: not subscribed
};

}  // namespace game
