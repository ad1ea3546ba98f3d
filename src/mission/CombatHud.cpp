/*
 * Turns the player's last hurt and the weapons' last hit into edge glows and one hit marker,
 * worked out afresh each frame. A new hurt fixes a side and a strength, which then fade with time;
 * low health adds a pulse on all four edges. Without a player, update() returns early and leaves
 * everything as it stands.
 */
#include "mission/CombatHud.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/Widgets.h"

namespace game {

namespace {

void setGlow(eng::GameObject* edge, float strength) {
  if (!edge) return;
  // The strips of an edge fade inwards: each keeps its own share of the glow.
  const std::size_t n = edge->children().size();
  // With three strips the shares are 1, 0.75 and 0.5; dividing by n + 1 keeps the last one above
  // zero.
  for (std::size_t i = 0; i < n; ++i) {
    if (eng::ui::Image* image = edge->child(i)->get<eng::ui::Image>())
      image->color.a = strength * (1.0f - static_cast<float>(i) / static_cast<float>(n + 1));
  }
}

}  // namespace

CombatHud::Side CombatHud::sideOf(glm::vec3 eye, glm::vec3 forward, glm::vec3 origin) {
  const glm::vec2 to(origin.x - eye.x, origin.z - eye.z);
  const glm::vec2 ahead(forward.x, forward.z);
  // With almost no horizontal distance, or a view straight up or down, there is no bearing to
  // compare, so the hit counts as in front.
  if (glm::length(to) < 1e-3f || glm::length(ahead) < 1e-3f) return Front;
  // Both bearings run from +z towards +x. Their difference can pass 180 degrees, so it is wrapped:
  // 170 - (-170) = 340 becomes -20, slightly left.
  const float angle = glm::degrees(std::atan2(to.x, to.y) - std::atan2(ahead.x, ahead.y));
  const float a = std::remainder(angle, 360.0f);  // -180 to 180, positive to the right
  if (std::abs(a) <= 45.0f) return Front;
  if (std::abs(a) >= 135.0f) return Back;
  return a > 0 ? Right : Left;
}

void CombatHud::update() {
  const double now = engine().time().time;
  const eng::ShooterPlayer* p = player.get();
  if (!p) return;

  const eng::ShooterPlayer::Hurt& hurt = p->lastHurt();
  // The hurt's time tells a new hit from one already seen. The side is settled once, so turning
  // afterwards does not move the glow.
  if (hurt.time >= 0 && hurt.time != seenHurt_) {
    seenHurt_ = hurt.time;
    const eng::GameObject* v = view.get();
    hurtSide_ = v ? sideOf(v->transform().position(), v->transform().forward(), hurt.origin) : Front;
    // A hit of 10 gives 0.85; from 13.75 upwards the strength stays at 1.
    hurtStrength_ = std::clamp(0.45f + hurt.amount / 25.0f, 0.45f, 1.0f);
  }
  const float fade = seenHurt_ >= 0 ? std::max(0.0f, 1.0f - static_cast<float>(now - seenHurt_) / flashTime) : 0.0f;
  float beat = 0.0f;
  if (!p->dead() && p->hitPoints < lowHealth) {
    const float depth = 1.0f - p->hitPoints / lowHealth;
    // The pulse swings between 0.1 and 0.6 near zero health, and half that just below the
    // threshold.
    beat = (0.35f + 0.25f * std::sin(static_cast<float>(now) * glm::two_pi<float>() * 1.2f)) * (0.5f + 0.5f * depth);
  }
  for (int side = 0; side < 4; ++side) {
    const float flash = side == hurtSide_ ? fade * hurtStrength_ : 0.0f;
    glow_[side] = std::max(flash, beat);
    setGlow(edges[side].get(), glow_[side] * edgeAlpha);
  }

  // The hit marker of the player's last hit, for a moment.
  eng::GameObject* shown = nullptr;
  if (const eng::WeaponInventory* w = weapons.get(); w && w->lastHitTime() >= 0) {
    const eng::HitOutcome& hit = w->lastHit();
    const double showFor = hit.killed ? markerTime * 1.5 : markerTime;
    if (now - w->lastHitTime() < showFor) shown = (hit.killed ? killMarker : hit.head ? headMarker : hitMarker).get();
  }
  // Switches only the markers whose state differs, so at most one stays on.
  for (eng::GameObject* m : {hitMarker.get(), headMarker.get(), killMarker.get()})
    if (m && m->activeSelf() != (m == shown)) m->setActive(m == shown);
}

}  // namespace game
