/*
 * Rebuilds the contact list on each update by projecting the enabled markers in range onto the
 * centre object's flattened heading.
 */
#include "platform/kits/RadarMap.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"

namespace eng {

void RadarMap::track(RadarBlip& blip) {
  // Markers report again whenever they are enabled, so a repeat must not produce a second contact.
  for (const auto& b : blips_)
    if (b.get() == &blip) return;
  blips_.emplace_back(&blip);
}

void RadarMap::awake() {
  for (RadarBlip* b : engine().findObjectsOfType<RadarBlip>()) track(*b);
}

void RadarMap::update() {
  contacts_.clear();
  // Must come before the loop below, which dereferences each reference unchecked.
  std::erase_if(blips_, [](const Ref<RadarBlip>& b) { return !b; });
  const GameObject* c = center.get();
  if (!c) return;
  const glm::vec3 origin = c->transform().position();
  const glm::vec3 fwd3 = c->transform().forward();
  glm::vec2 fwd(fwd3.x, fwd3.z);
  fwd = glm::length(fwd) > 1e-5f ? glm::normalize(fwd) : glm::vec2(0, 1);
  // Facing +Z, fwd is (0, 1) and right is (1, 0), so a marker 25 units ahead at range 50 lands at
  // (0, 0.5).
  const glm::vec2 right(fwd.y, -fwd.x);
  const float range = std::max(1e-3f, radarDistance);
  for (const auto& ref : blips_) {
    RadarBlip* b = ref.get();
    if (!b->isActiveAndEnabled()) continue;
    const glm::vec3 d = b->transform().position() - origin;
    const glm::vec2 flat(d.x, d.z);
    if (glm::length(flat) > range) continue;
    contacts_.push_back(Contact{ref, glm::vec2(glm::dot(flat, right), glm::dot(flat, fwd)) / range, b->color});
  }
}

}  // namespace eng
