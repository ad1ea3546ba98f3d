#include "ads/RewardedVideoChecker.h"

#include "ads/RewardedFlags.h"
#include "platform/core/Engine.h"
#include "state/MyCoinManager.h"
#include "state/Prefs.h"

namespace game {

void RewardedVideoChecker::takeButtonAway() {
  rewarded::set(Prefs(*this), save::kRewardedButtonActive, false);
  show(getMoreCoinsButton, false);
}

void RewardedVideoChecker::start() { show(getMoreCoinsButton, false); }

// A payout waits while there is no wallet to pay into (a run started past the
// boot scene), so the coins are not lost.
void RewardedVideoChecker::update() {
  eng::SaveStore& prefs = Prefs(*this);
  if (rewarded::isYes(prefs, save::kRewardedButtonActive)) show(getMoreCoinsButton, true);
  if (rewarded::isYes(prefs, save::kRewardedFinished) && MyCoinManager::Instance) GiveReward();
  if (rewarded::isYes(prefs, save::kRewardedNotShown)) {
    show(rewardedNotAvailableDlg, true);
    rewarded::set(prefs, save::kRewardedNotShown, false);
    takeButtonAway();
  }
}

// The flags that say a reward is due are cleared in the same transaction that pays it.
void RewardedVideoChecker::GiveReward() {
  if (!MyCoinManager::Instance) return;
  eng::SaveStore& prefs = Prefs(*this);
  prefs.transaction([&] {
    takeButtonAway();
    rewarded::set(prefs, save::kRewardedFinished, false);
    rewarded::set(prefs, save::kRewardedShown, false);
    ExecuteRewardedCode();
  });
}

void RewardedVideoChecker::onOk() { show(rewardedNotAvailableDlg, false); }

void RewardedVideoChecker::ExecuteRewardedCode() {
  if (MyCoinManager* wallet = MyCoinManager::Instance) wallet->AddCoins(kRewardCoins);
}

const eng::MethodTable& RewardedVideoChecker::methodTable() {
  static const eng::MethodTable t{
      eng::method("GiveReward", &RewardedVideoChecker::GiveReward),
      eng::method("onOk", &RewardedVideoChecker::onOk),
      eng::method("ExecuteRewardedCode", &RewardedVideoChecker::ExecuteRewardedCode),
  };
  return t;
}

}  // namespace game
