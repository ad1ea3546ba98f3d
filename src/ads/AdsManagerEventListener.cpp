/*
 * Each handler takes one event of the advert network and answers it with a call to the manager, a
 * fresh request or a save flag; the rest ignore theirs. onEnable finds the manager, drops old
 * subscriptions and stores one token per event in tokens_, in the order in which forEachEvent
 * visits the events; unsubscribe makes the same walk, so token n belongs to the same event both
 * times. Events that use up an advert go through replaceInterstitial or replaceRewardedVideo. What
 * happened to a rewarded video is carried from one event to the next in the save store, not in
 * this object.
 */
#include "ads/AdsManagerEventListener.h"

#include <exception>

#include "ads/RewardedFlags.h"
#include "platform/core/Engine.h"
#include "state/Prefs.h"

namespace game {

using Self = AdsManagerEventListener;

// The one list of events and handlers: subscribing and unsubscribing both
// walk it, so the two can never disagree.
template <class Visit>
void Self::forEachEvent(eng::AdEvents& e, Visit&& visit) {
  // Each visit takes the next slot of tokens_, so the number of lines here must equal kEventCount:
  // one line more would index past the array in both walks.
  visit(e.bannerLoaded, &Self::onAdLoadedEvent);
  visit(e.bannerFailed, &Self::onAdFailedEvent);
  visit(e.bannerClicked, &Self::onAdClickedEvent);
  visit(e.bannerExpanded, &Self::onAdExpandedEvent);
  visit(e.bannerCollapsed, &Self::onAdCollapsedEvent);
  visit(e.interstitialLoaded, &Self::onInterstitialLoadedEvent);
  visit(e.interstitialFailed, &Self::onInterstitialFailedEvent);
  visit(e.interstitialShown, &Self::onInterstitialShownEvent);
  visit(e.interstitialClicked, &Self::onInterstitialClickedEvent);
  visit(e.interstitialDismissed, &Self::onInterstitialDismissedEvent);
  visit(e.interstitialExpired, &Self::onInterstitialExpiredEvent);
  visit(e.rewardedVideoLoaded, &Self::onRewardedVideoLoadedEvent);
  visit(e.rewardedVideoFailed, &Self::onRewardedVideoFailedEvent);
  visit(e.rewardedVideoExpired, &Self::onRewardedVideoExpiredEvent);
  visit(e.rewardedVideoShown, &Self::onRewardedVideoShownEvent);
  visit(e.rewardedVideoClicked, &Self::onRewardedVideoClickedEvent);
  visit(e.rewardedVideoFailedToPlay, &Self::onRewardedVideoFailedToPlayEvent);
  visit(e.rewardedVideoReceivedReward, &Self::onRewardedVideoReceivedRewardEvent);
  visit(e.rewardedVideoClosed, &Self::onRewardedVideoClosedEvent);
  visit(e.rewardedVideoLeavingApplication, &Self::onRewardedVideoLeavingApplicationEvent);
}

void Self::onEnable() {
  try {
    // A failed lookup is only logged. The subscriptions below are still made, and the handlers
    // test this reference before each use, so requests and save flags go on without a manager.
    adsManager = eng::Ref<AdsManager>(engine().findObjectOfType<AdsManager>());
    if (!adsManager) log("AdsManager not initialized.");
  } catch (const std::exception& e) {
    log(e.what());
  }
  eng::AdNetwork* net = engine().find<eng::AdNetwork>();
  if (!net) return;
  // Subscribing over live tokens would overwrite them and leave the old subscriptions with nothing
  // to end them by, so a repeated enable first gives up what it holds.
  unsubscribe();
  std::size_t n = 0;
  forEachEvent(net->events(), [&](auto& event, auto handler) {
    // The callback keeps a bare this, so the subscription has to end before the component does.
    // The generic payload lets one lambda serve the handlers that take a float, a string or a
    // reward.
    tokens_[n++] = event.subscribe([this, handler](const auto& payload) { (this->*handler)(payload); });
  });
}

void Self::onDisable() { unsubscribe(); }

void Self::unsubscribe() {
  eng::AdNetwork* net = engine().find<eng::AdNetwork>();
  if (!net) return;
  std::size_t n = 0;
  forEachEvent(net->events(), [&](auto& event, auto) {
    // 0 marks a free slot, which makes a repeated call harmless; n moves on for free slots too, or
    // tokens and events would fall out of step.
    if (tokens_[n] != 0) event.unsubscribe(tokens_[n]);
    tokens_[n++] = 0;
  });
}

void Self::replaceInterstitial(const std::string& adUnitId) {
  // The unit is cleared before the request goes out. The other way round, a loaded event raised
  // during the request would be undone by the dismissal.
  if (AdsManager* m = adsManager.get()) m->interstatialAdDismissed(adUnitId);
  if (eng::AdNetwork* net = engine().find<eng::AdNetwork>()) net->requestInterstitial(adUnitId, "");
}

void Self::replaceRewardedVideo(const std::string& adUnitId) {
  if (AdsManager* m = adsManager.get()) m->rewardedAdDismissed(adUnitId);
  eng::AdNetwork* net = engine().find<eng::AdNetwork>();
  if (!net) return;
  // Before the manager has started there are no settings yet; the list it
  // would make is empty, so an empty one is sent.
  static const std::vector<eng::MediationSetting> kNone;
  const AdsManager* manager = AdsManager::Instance;
  AdsManager::sendRewardedVideoRequest(*net, adUnitId, manager ? manager->mediationSettings : kNone);
}

void Self::onAdLoadedEvent(float) {}
void Self::onAdFailedEvent(const std::string&) {}
void Self::onAdClickedEvent(const std::string&) {}
void Self::onAdExpandedEvent(const std::string&) {}
void Self::onAdCollapsedEvent(const std::string&) {}

void Self::onInterstitialLoadedEvent(const std::string& adUnitId) {
  if (AdsManager* m = adsManager.get()) m->interstatialAdLoaded(adUnitId);
}
void Self::onInterstitialFailedEvent(const std::string&) {}
void Self::onInterstitialShownEvent(const std::string& adUnitId) { replaceInterstitial(adUnitId); }
void Self::onInterstitialClickedEvent(const std::string&) {}
void Self::onInterstitialDismissedEvent(const std::string& adUnitId) { replaceInterstitial(adUnitId); }
void Self::onInterstitialExpiredEvent(const std::string& adUnitId) { replaceInterstitial(adUnitId); }

void Self::onRewardedVideoLoadedEvent(const std::string& adUnitId) {
  // The flag is saved with or without a manager. RewardedVideoChecker polls it to bring up its
  // button, and clears it when it takes the button away.
  rewarded::set(Prefs(*this), save::kRewardedButtonActive, true);
  if (AdsManager* m = adsManager.get()) m->rewardedAdLoaded(adUnitId);
}
void Self::onRewardedVideoFailedEvent(const std::string&) {}
void Self::onRewardedVideoExpiredEvent(const std::string& adUnitId) { replaceRewardedVideo(adUnitId); }
void Self::onRewardedVideoShownEvent(const std::string& adUnitId) {
  // This has to be saved before the video closes, because the closed handler chooses between
  // payout and notice by it. GiveReward clears it in the transaction that pays.
  rewarded::set(Prefs(*this), save::kRewardedShown, true);
  replaceRewardedVideo(adUnitId);
}
void Self::onRewardedVideoClickedEvent(const std::string&) {}
void Self::onRewardedVideoFailedToPlayEvent(const std::string&) {}
// The network's own reward is not used: the payout is the fixed kRewardCoins, and it is the closed
// event that makes it due.
void Self::onRewardedVideoReceivedRewardEvent(const eng::AdReward&) {}

// Only a video that was shown pays; one that closed without showing leads to
// the not-available notice.
void Self::onRewardedVideoClosedEvent(const std::string& adUnitId) {
  eng::SaveStore& prefs = Prefs(*this);
  if (rewarded::isYes(prefs, save::kRewardedShown)) {
    rewarded::set(prefs, save::kRewardedFinished, true);
  } else {
    rewarded::set(prefs, save::kRewardedNotShown, true);
  }
  replaceRewardedVideo(adUnitId);
}
void Self::onRewardedVideoLeavingApplicationEvent(const std::string&) {}

}  // namespace game
