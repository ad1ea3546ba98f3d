// The minimap: which enabled markers lie within the radar range of the
// player, and where, in the player's own frame (forward is up on the map).
// Markers find the map when they are enabled; the map collects those that
// were enabled before it.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/kits/RadarBlip.h"

namespace eng {

class GameObject;

class RadarMap : public Behaviour<RadarMap> {
 public:
  struct Contact {
    Ref<RadarBlip> blip;
    glm::vec2 offset{0.0f};  // -1..1 of the radar range: x to the right, y ahead
    glm::vec4 color{1.0f};
  };

  float radarDistance = 50.0f;
  // The object at the centre of the map, whose heading is "up" on it.
  Ref<GameObject> center;

  void setRadarDistance(float distance) { radarDistance = distance; }
  void track(RadarBlip& blip);
  const std::vector<Contact>& contacts() const { return contacts_; }

  void awake() override;
  void update() override;

 private:
  std::vector<Ref<RadarBlip>> blips_;
  std::vector<Contact> contacts_;
};

}  // namespace eng
