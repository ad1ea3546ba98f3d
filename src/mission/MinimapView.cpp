/*
 * Keeps a pool of marker images that grows to the largest number of contacts seen. Each update
 * places and colours one marker per contact and hides the surplus, which is reused when contacts
 * return.
 */
#include "mission/MinimapView.h"

#include "platform/core/Engine.h"

namespace game {

void MinimapView::update() {
  const eng::RadarMap* map = radar.get();
  if (!map) return;
  const eng::ui::UiRect* frame = object().get<eng::ui::UiRect>();
  const glm::vec2 centre = frame ? frame->size * 0.5f : glm::vec2(radius);
  const auto& contacts = map->contacts();
  // Markers destroyed elsewhere must go first, because the placing loop dereferences each entry
  // without a test.
  std::erase_if(markers_, [](const eng::Ref<eng::ui::UiRect>& m) { return !m; });
  while (markers_.size() < contacts.size()) {
    eng::GameObject& o = engine().create("Marker", &object());
    auto& r = o.add<eng::ui::UiRect>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.size = {markerSize, markerSize};
    o.add<eng::ui::Image>().raycastTarget = false;
    markers_.emplace_back(&r);
  }
  for (std::size_t i = 0; i < markers_.size(); ++i) {
    eng::ui::UiRect* m = markers_[i].get();
    const bool shown = i < contacts.size();
    if (m->object().activeSelf() != shown) m->object().setActive(shown);
    if (!shown) continue;
    // Offsets are scaled by radius with y flipped: with centre (90, 90) and radius 90, an offset
    // of (0.5, 0.5) lands at (135, 45).
    m->position = centre + glm::vec2(contacts[i].offset.x, -contacts[i].offset.y) * radius;
    if (auto* image = m->object().get<eng::ui::Image>()) image->color = contacts[i].color;
  }
}

}  // namespace game
