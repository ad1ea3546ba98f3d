// The two early-career rewards and their badges: after mission 1 weapon 0
// becomes owned and equipped, after mission 2 grenades are unlocked with one
// grenade added. Each is given at most once per save, three seconds after
// its panel becomes active with that mission just played.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

class AchivementController : public eng::Behaviour<AchivementController> {
 public:
  static constexpr double kDelaySeconds = 3.0;

  // [0] and [1]: the mission-1 badges; [2] and [3]: the mission-2 badges.
  std::vector<eng::Ref<eng::GameObject>> AchivementObject;
  eng::Ref<eng::GameObject> OtherAchivementsObjects;
  eng::Ref<eng::GameObject> Canvasdialgues;
  eng::Ref<eng::GameObject> OtherCanvas;

  void onEnable() override;
  static const eng::MethodTable& methodTable();

 private:
  void ShowAchivement();
  void showReward(std::size_t firstBadge);

  int LevelNumber = 0;
};

}  // namespace game
