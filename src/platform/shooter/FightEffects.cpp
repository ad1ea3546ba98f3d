/*
 * Shows shots and blasts with pools of shapes and lines that awake builds as disabled children.
 * shot and blast decide what appears and pass it to flash, mark and puff, which take the next pool
 * entry, stamp its times and enable it. update then moves and fades the enabled entries and
 * disables those whose time is up, so a component's enabled state is what marks its entry as in
 * use. While enabled, this object is registered with the battlefield, from which a detonating fuse
 * fetches it.
 */
#include "platform/shooter/FightEffects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/Battlefield.h"
#include "platform/shooter/ArenaMap.h"
#include "platform/shooter/LookControl.h"
#include "platform/shooter/ShooterPlayer.h"

namespace eng {

namespace {

constexpr double kMuzzleFlash = 0.05;
constexpr glm::vec4 kFlashColour{1.0f, 0.86f, 0.45f, 1.0f};
constexpr glm::vec4 kTracerColour{1.0f, 0.88f, 0.55f, 0.85f};
constexpr glm::vec4 kMarkColour{0.08f, 0.07f, 0.06f, 0.85f};
constexpr glm::vec4 kDustColour{0.62f, 0.6f, 0.55f, 0.7f};
constexpr glm::vec4 kBloodColour{0.62f, 0.05f, 0.04f, 0.9f};
constexpr glm::vec4 kBlastColour{1.0f, 0.68f, 0.28f, 0.9f};
constexpr glm::vec4 kSmokeColour{0.5f, 0.5f, 0.5f, 0.55f};

// A fixed spread for the smoke of blast `n`, puff `i`: the same every run.
float spread(std::uint32_t n, std::uint32_t i) {
  std::uint32_t x = n * 747796405u + i * 2891336453u + 1u;
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  // The low 16 bits of the mixed value are scaled to between -0.5 and 0.5: 0 gives -0.5 and 65535
  // gives 0.5.
  return static_cast<float>(x & 0xffff) / 65535.0f - 0.5f;
}

}  // namespace

void FightEffects::awake() {
  // Pools that exist are kept, so a second call does not add another set of children.
  if (!flashes_.empty() || !tracers_.empty()) return;
  auto child = [&](const std::string& name) -> GameObject& { return engine().create(name, &object()); };
  for (int i = 0; i < flashCount; ++i) {
    Shape& s = child("Flash_" + std::to_string(i)).add<Shape>();
    s.kind = ShapeKind::Sphere;
    s.unlit = true;
    s.setEnabled(false);
    flashes_.push_back({Ref<Shape>(s)});
  }
  for (int i = 0; i < tracerCount; ++i) {
    LineRenderer& l = child("Tracer_" + std::to_string(i)).add<LineRenderer>();
    l.color = kTracerColour;
    l.setEnabled(false);
    tracers_.push_back({Ref<LineRenderer>(l)});
  }
  for (int i = 0; i < markCount; ++i) {
    Shape& s = child("Mark_" + std::to_string(i)).add<Shape>();
    s.kind = ShapeKind::Cylinder;  // a flat disc on the surface
    s.setEnabled(false);
    marks_.push_back({Ref<Shape>(s)});
  }
  for (int i = 0; i < puffCount; ++i) {
    Shape& s = child("Puff_" + std::to_string(i)).add<Shape>();
    s.kind = ShapeKind::Sphere;
    s.setEnabled(false);
    puffs_.push_back({Ref<Shape>(s)});
  }
}

void FightEffects::onEnable() { Battlefield::of(engine()).setEffects(this); }

void FightEffects::onDisable() {
  // Other effects may have registered since; the slot is cleared only while it still holds this
  // object.
  if (Battlefield* b = engine().find<Battlefield>(); b && b->effects() == this) b->setEffects(nullptr);
}

// Hands out entries in ring order, so a full pool gives up the one handed out longest ago even if
// it is still showing. With 48 marks the index runs from 47 back to 0. The pool must not be empty,
// as its size is the divisor; callers check that first.
template <class T>
T& FightEffects::oldest(std::vector<T>& pool, std::size_t& next) {
  T& item = pool[next % pool.size()];
  next = (next + 1) % pool.size();
  return item;
}

void FightEffects::flash(glm::vec3 at, float size, glm::vec4 color, double seconds, bool grows) {
  if (flashes_.empty()) return;
  Flash& f = oldest(flashes_, nextFlash_);
  Shape* s = f.shape.get();
  if (!s) return;
  const double now = engine().time().time;
  f.from = now;
  f.until = now + seconds;
  f.size = size;
  f.grows = grows;
  s->color = color;
  s->transform().setPosition(at);
  // A growing flash starts at 40% of its size, the same value update works out at time zero, so it
  // does not jump on its first frame.
  s->transform().localScale = glm::vec3(grows ? size * 0.4f : size);
  s->setEnabled(true);
}

void FightEffects::mark(glm::vec3 at, glm::vec3 normal, float size, glm::vec4 color, double seconds) {
  // A normal of almost no length cannot be normalized and would put NaNs into the transform.
  if (marks_.empty() || glm::length(normal) < 1e-4f) return;
  Mark& m = oldest(marks_, nextMark_);
  Shape* s = m.shape.get();
  if (!s) return;
  const glm::vec3 n = glm::normalize(normal);
  m.until = engine().time().time + seconds;
  s->color = color;
  // The disc's axis along the surface's normal.
  const glm::vec3 along = glm::normalize(glm::cross(n, std::abs(n.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
  // Lifted slightly off the surface so that the two do not fight over the same depth. The
  // direction along the surface is crossed with x when the normal is nearly vertical, because y
  // would then give a vector close to zero.
  s->transform().setPosition(at + n * 0.012f);
  s->transform().setRotation(lookRotation(along, n));
  s->transform().localScale = {size, 0.005f, size};
  s->setEnabled(true);
}

void FightEffects::puff(glm::vec3 at, glm::vec3 drift, float size0, float size1, glm::vec4 color, double seconds) {
  if (puffs_.empty()) return;
  Puff& p = oldest(puffs_, nextPuff_);
  Shape* s = p.shape.get();
  if (!s) return;
  const double now = engine().time().time;
  p.at = at;
  p.drift = drift;
  p.size0 = size0;
  p.size1 = size1;
  p.color = color;
  p.from = now;
  p.until = now + seconds;
  s->color = color;
  s->transform().setPosition(at);
  s->transform().localScale = glm::vec3(size0);
  s->setEnabled(true);
}

void FightEffects::shot(glm::vec3 muzzle, glm::vec3 end, Struck struck, glm::vec3 normal, bool byPlayer) {
  flash(muzzle, byPlayer ? 0.08f : 0.32f, kFlashColour, kMuzzleFlash, false);
  // An enemy's tracer ends short of the player's eye rather than across the whole view.
  glm::vec3 tracerEnd = end;
  if (const ShooterPlayer* p = player.get(); p && !byPlayer) {
    const glm::vec3 eye = p->eyePosition();
    const glm::vec3 path = end - muzzle;
    const float length = glm::length(path);
    if (length > 1e-3f) {
      // Finds the point of the path nearest the eye, clamped to the path's ends. If it passes
      // within 2.5 units, the tracer stops 2.5 short of that point: an eye beside the 20-unit mark
      // of a 30-unit path ends it at 17.5.
      const float along = std::clamp(glm::dot(eye - muzzle, path / length), 0.0f, length);
      if (glm::length(muzzle + path / length * along - eye) < 2.5f)
        tracerEnd = muzzle + path / length * std::max(0.0f, along - 2.5f);
    }
  }
  // Very short paths get no tracer, which also keeps a zero vector out of the normalize below and
  // out of update's division by length.
  if (!tracers_.empty() && glm::length(tracerEnd - muzzle) > 0.5f) {
    Tracer& t = oldest(tracers_, nextTracer_);
    if (LineRenderer* line = t.line.get()) {
      t.from = muzzle;
      t.to = tracerEnd;
      t.start = engine().time().time;
      line->width = byPlayer ? 0.012f : 0.03f;
      const glm::vec3 dir = glm::normalize(tracerEnd - muzzle);
      // The first segment runs from the muzzle for one tracer length at most, matching what update
      // draws at time zero.
      const float first = std::min(tracerLength, glm::length(tracerEnd - muzzle));
      line->points.resize(2);
      line->points[0] = muzzle;
      line->points[1] = muzzle + dir * first;
      line->setEnabled(true);
    }
  }
  if (struck == Struck::Surface) {
    mark(end, normal, 0.13f, kMarkColour, markLife);
    puff(end, normal * 0.8f, 0.08f, 0.35f, kDustColour, 0.35);
  } else if (struck == Struck::Body) {
    puff(end, glm::vec3(0.0f), 0.08f, 0.26f, kBloodColour, 0.2);
  }
}

void FightEffects::blast(glm::vec3 centre, float radius) {
  // Counted before use: the number seeds this blast's smoke and its odd or even value picks the
  // side the view is pushed to.
  ++blasts_;
  flash(centre, radius * 0.9f, kBlastColour, 0.35, true);
  for (std::uint32_t i = 0; i < 6; ++i) {
    // Three indexes per puff give it independent x, y and z values. For a radius of 6 the puffs
    // start up to 1.5 units to each side and 0.2 to 0.6 above the centre.
    const glm::vec3 offset(spread(blasts_, i * 3) * radius * 0.5f, 0.2f + 0.4f * (spread(blasts_, i * 3 + 1) + 0.5f),
                           spread(blasts_, i * 3 + 2) * radius * 0.5f);
    const glm::vec3 drift(offset.x * 0.3f, 0.9f, offset.z * 0.3f);
    puff(centre + offset, drift, 0.8f, 3.2f, kSmokeColour, 2.6);
  }
  RaycastHit ground;
  // The ray starts half a unit above the centre so that a blast lying on the ground still finds
  // it; with a reach of 4 it marks ground down to 3.5 below the centre.
  if (PhysicsWorld::of(engine()).raycast(Ray{centre + glm::vec3(0, 0.5f, 0), {0, -1, 0}}, ground, 4.0f, kSolidLayers))
    mark(ground.point, ground.normal, radius * 0.45f, kMarkColour, markLife * 2.0f);
  const ShooterPlayer* p = player.get();
  LookControl* view = look.get();
  if (p && view) {
    const float d = glm::length(p->eyePosition() - centre);
    // The push fades with distance: with pushDistance 4 and radius 6 it ends at 24 units, and at
    // 12 units k is 0.5, adding 3.5 to recoilY and 2 either way to recoilX.
    const float k = 1.0f - d / (pushDistance * radius);
    if (k > 0.0f) {
      view->recoilY += 7.0f * k;
      view->recoilX += (blasts_ % 2 ? 4.0f : -4.0f) * k;
    }
  }
}

void FightEffects::update() {
  const double now = engine().time().time;
  for (Flash& f : flashes_) {
    Shape* s = f.shape.get();
    if (!s || !s->enabled()) continue;
    // Expiry is checked before the fraction is worked out, so the division below never sees a zero
    // lifetime. The epsilon lets an entry end on its due frame despite rounding.
    if (now + kTimeEpsilon >= f.until) {
      s->setEnabled(false);
      continue;
    }
    if (f.grows) {
      const float t = static_cast<float>((now - f.from) / (f.until - f.from));
      // Full size is reached a third of the way through, while the alpha holds until halfway and
      // then drops: at t 0.75 it is half of the blast colour's.
      s->transform().localScale = glm::vec3(f.size * (0.4f + 0.6f * std::min(1.0f, t * 3.0f)));
      s->color.a = kBlastColour.a * std::min(1.0f, 2.0f * (1.0f - t));
    }
  }
  for (Tracer& t : tracers_) {
    LineRenderer* line = t.line.get();
    if (!line || !line->enabled()) continue;
    const glm::vec3 path = t.to - t.from;
    const float length = glm::length(path);
    const float head = tracerLength + tracerSpeed * static_cast<float>(now - t.start);
    // Finished when the tail, one tracer length behind the head, reaches the end: at 260 units a
    // second a 52-unit path takes 0.2 seconds.
    if (head - tracerLength >= length) {
      line->setEnabled(false);
      continue;
    }
    const glm::vec3 dir = path / length;
    // Both ends are clamped to the path, so the line shortens into its end point rather than
    // passing through it.
    line->points[0] = t.from + dir * std::max(0.0f, head - tracerLength);
    line->points[1] = t.from + dir * std::min(length, head);
  }
  for (Mark& m : marks_)
    if (Shape* s = m.shape.get(); s && s->enabled() && now + kTimeEpsilon >= m.until) s->setEnabled(false);
  for (Puff& p : puffs_) {
    Shape* s = p.shape.get();
    if (!s || !s->enabled()) continue;
    if (now + kTimeEpsilon >= p.until) {
      s->setEnabled(false);
      continue;
    }
    const float t = static_cast<float>((now - p.from) / (p.until - p.from));
    // Worked out from the starting place and the age, not added up by frame, so the path does not
    // depend on the frame rate.
    s->transform().setPosition(p.at + p.drift * static_cast<float>(now - p.from));
    s->transform().localScale = glm::vec3(p.size0 + (p.size1 - p.size0) * t);
    s->color = glm::vec4(glm::vec3(p.color), p.color.a * (1.0f - t));
  }
}

namespace {
// Counts the entries whose component still exists and is enabled; the member pointer picks the
// shape or the line, so one function serves all four pools.
template <class Pool, class Member>
int shown(const Pool& pool, Member member) {
  return static_cast<int>(std::count_if(pool.begin(), pool.end(), [&](const auto& item) {
    const auto* c = (item.*member).get();
    return c && c->enabled();
  }));
}
}  // namespace

int FightEffects::flashesShown() const { return shown(flashes_, &Flash::shape); }
int FightEffects::tracersShown() const { return shown(tracers_, &Tracer::line); }
int FightEffects::marksShown() const { return shown(marks_, &Mark::shape); }
int FightEffects::puffsShown() const { return shown(puffs_, &Puff::shape); }

}  // namespace eng
