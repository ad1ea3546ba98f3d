// A counters display: shows some of the balances and the grenade and medkit
// counts, refreshed every frame from the store, so a change made anywhere
// shows within one frame. Labels left empty are skipped.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/Widgets.h"

namespace game {

class MyCoinUI : public eng::Behaviour<MyCoinUI> {
 public:
  eng::Ref<eng::ui::Text> coins;
  eng::Ref<eng::ui::Text> Gold;
  eng::Ref<eng::ui::Text> Energy;
  eng::Ref<eng::ui::Text> grenades;
  eng::Ref<eng::ui::Text> medikits;

  void UpdateCoins_UI();
  void update() override { UpdateCoins_UI(); }
  static const eng::MethodTable& methodTable();

 private:
  // The store is read every frame; digits are written only when they change.
  eng::ui::NumberText coinsText_, goldText_, energyText_, grenadesText_, medikitsText_;
};

}  // namespace game
