// Draws the minimap kit's contacts as markers on the minimap's picture: one
// small image per enemy within range, placed around the centre.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/kits/RadarMap.h"
#include "platform/ui/Widgets.h"

namespace game {

class MinimapView : public eng::Behaviour<MinimapView> {
 public:
  eng::Ref<eng::RadarMap> radar;
  float radius = 90.0f;      // reference pixels from the centre to the edge of the range
  float markerSize = 10.0f;

  void update() override;

 private:
  std::vector<eng::Ref<eng::ui::UiRect>> markers_;
};

}  // namespace game
