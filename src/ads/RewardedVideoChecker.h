// The coins screen's side of the rewarded-video handshake: every frame it
// reads the flags the advert listener leaves in the save store, offers the
// button for more coins while a video is ready, pays 100 coins for a video
// that was shown and closed, and shows a notice for one that closed without
// being shown.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class RewardedVideoChecker : public eng::Behaviour<RewardedVideoChecker> {
 public:
  static constexpr int kRewardCoins = 100;

  eng::Ref<eng::GameObject> getMoreCoinsButton;
  eng::Ref<eng::GameObject> rewardedNotAvailableDlg;

  void start() override;
  void update() override;

  void GiveReward();
  void onOk();
  void ExecuteRewardedCode();

  static const eng::MethodTable& methodTable();

 private:
  void takeButtonAway();
};

}  // namespace game
