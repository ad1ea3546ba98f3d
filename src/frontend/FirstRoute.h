// The signs a first-time player follows from Play to the first mission:
// the armory's exit says where it leads (the mission map, or back to the
// briefing that opened the armory), and until the first mission is won a
// line on the armory and a mark on the map's first mission point the way.
// The screens' routing stays as it is; only what they say changes.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Localization.h"

namespace game {

class FirstRoute : public eng::Behaviour<FirstRoute> {
 public:
  // The armory's exit caption; unset on the map.
  eng::Ref<eng::ui::LocalizedText> exitCaption;
  // Shown until the first mission is won.
  std::vector<eng::Ref<eng::GameObject>> firstTimeSigns;

  // Each time the screen opens.
  void onEnable() override;
};

}  // namespace game
