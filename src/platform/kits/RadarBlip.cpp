/*
 * On being enabled, hands the marker to the RadarMap the engine finds, if any.
 */
#include "platform/kits/RadarBlip.h"

#include "platform/core/Engine.h"
#include "platform/kits/RadarMap.h"

namespace eng {

void RadarBlip::onEnable() {
  if (RadarMap* map = engine().findObjectOfType<RadarMap>(true)) map->track(*this);
}

}  // namespace eng
