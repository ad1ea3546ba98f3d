// An enemy's marker on the minimap. A disabled marker is not shown.
#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace eng {

class RadarBlip : public Behaviour<RadarBlip> {
 public:
  glm::vec4 color{0.9f, 0.1f, 0.1f, 1.0f};
  void onEnable() override;
};

}  // namespace eng
