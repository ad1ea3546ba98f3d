#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ads/AdEvent.h"

namespace eng {

// Per-network settings a rewarded-video request may carry for mediated
// networks. The simulator stores them with the request and reads nothing.
struct MediationSetting {
  std::string network;
  std::map<std::string, std::string> values;

  bool operator==(const MediationSetting&) const = default;
};

// What a finished rewarded video grants, as the network reports it.
struct AdReward {
  std::string unit;
  std::string label;
  float amount = 0.0f;

  bool operator==(const AdReward&) const = default;
};

enum class BannerPosition { TopCentre, BottomCentre };

enum class AdKind { Interstitial, Rewarded };

// The names the network's messages and call log use.
inline const char* nameOf(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded"; }
inline const char* nameOf(BannerPosition position) {
  return position == BannerPosition::TopCentre ? "top-centre" : "bottom-centre";
}

// Where a unit's advert stands: nothing asked for, waiting for the network,
// ready to show, or refused by the network (last request only).
enum class AdUnitState { Empty, Loading, Loaded, Failed };

// How the next rewarded videos behave when shown: play normally, close at
// once without having been shown, or fail to play.
enum class RewardedMode { Normal, NotShown, Fail };

// The twenty events of the network, with their payloads. Error payloads are
// readable messages; the others are unit ids unless noted.
struct AdEvents {
  AdEvent<float> bannerLoaded;  // banner height in pixels
  AdEvent<std::string> bannerFailed;
  AdEvent<std::string> bannerClicked;
  AdEvent<std::string> bannerExpanded;
  AdEvent<std::string> bannerCollapsed;

  AdEvent<std::string> interstitialLoaded;
  AdEvent<std::string> interstitialFailed;
  AdEvent<std::string> interstitialShown;
  AdEvent<std::string> interstitialClicked;
  AdEvent<std::string> interstitialDismissed;
  AdEvent<std::string> interstitialExpired;

  AdEvent<std::string> rewardedVideoLoaded;
  AdEvent<std::string> rewardedVideoFailed;
  AdEvent<std::string> rewardedVideoExpired;
  AdEvent<std::string> rewardedVideoShown;
  AdEvent<std::string> rewardedVideoClicked;
  AdEvent<std::string> rewardedVideoFailedToPlay;
  AdEvent<AdReward> rewardedVideoReceivedReward;
  AdEvent<std::string> rewardedVideoClosed;
  AdEvent<std::string> rewardedVideoLeavingApplication;
};

// The arguments of one interstitial request, kept so tests can check them.
struct InterstitialRequest {
  std::string unit;
  std::string keywords;

  bool operator==(const InterstitialRequest&) const = default;
};

// The arguments of one rewarded-video request, kept so tests can check them.
struct RewardedRequest {
  std::string unit;
  std::vector<MediationSetting> mediationSettings;
  std::string keywords;
  double latitude = 0.0;
  double longitude = 0.0;
  std::string customerId;

  bool operator==(const RewardedRequest&) const = default;
};

// One call the game made on the network, its arguments as text.
struct AdCall {
  std::string operation;
  std::vector<std::string> args;

  bool operator==(const AdCall&) const = default;
};

}  // namespace eng
