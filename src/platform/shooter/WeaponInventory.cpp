/*
 * Turns the fire flag into shots and slot choices into timed draws. Each update tries fire(),
 * which refuses until the draw has set ready_ and the last shot's interval is over. A shot that
 * leaves runs straight through: ray, damage, recoil, sounds, effects, then noise. selectWeapon and
 * fire() share currentSlot_ and ready_, so a weapon swap blocks firing until its wait ends.
 */
#include "platform/shooter/WeaponInventory.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/Battlefield.h"
#include "platform/shooter/Damage.h"
#include "platform/shooter/FightEffects.h"
#include "platform/shooter/InputState.h"
#include "platform/shooter/LookControl.h"
#include "platform/shooter/ShooterPlayer.h"

namespace eng {

namespace {
// The hit marker's sound sits under the shot it follows, which is still sounding.
constexpr float kMarkerVolume = 0.45f;
}  // namespace

// Looks up with find, since operator[] would add an empty weapon; gives null when the map has no
// entry for the current slot.
const Weapon* WeaponInventory::current() const {
  auto it = weapons.find(currentSlot_);
  return it == weapons.end() ? nullptr : &it->second;
}

Sequence WeaponInventory::selectWeapon(int slot, bool /*offhandThrow*/, bool /*offhandDone*/) {
  Ref<WeaponInventory> self(this);
  const std::uint64_t mine = ++selection_;
  if (!weapons.count(slot)) {
    log("No weapon in slot " + std::to_string(slot) + "; keeping the weapon in hand");
    // With nothing in hand yet, the lowest slot held is drawn instead: asked for 1 with slots 2
    // and 5 filled, it draws 2.
    if (currentSlot_ >= 0 || weapons.empty()) co_return;
    slot = weapons.begin()->first;
  }
  currentSlot_ = slot;
  ready_ = false;
  if (MeshShape* m = model.get()) m->mesh = weapons[slot].model;
  if (AudioSource* s = sound.get(); s && drawSound) s->playOneShot(drawSound);
  co_await wait(drawTime);
  // The component may be destroyed during the wait, so self is tested before any member is read.
  // Choosing another held weapon meanwhile raises selection_, and only the newer sequence sets
  // ready_.
  if (!self || selection_ != mine) co_return;
  ready_ = true;
}

// True means a shot left, even one that struck nothing; a refusal changes no state.
bool WeaponInventory::fire() {
  const Weapon* w = current();
  const Time& time = engine().time();
  if (!w || !ready_ || time.timeScale <= 0 || time.time + kTimeEpsilon < nextShotAt_) return false;
  if (const ShooterPlayer* p = owner.get(); p && p->dead()) return false;
  // Counted from the actual shot, so a late frame earns no catch-up: due at 10.25 but fired at
  // 10.30, a 0.25 s interval allows the next at 10.55.
  nextShotAt_ = time.time + w->fireInterval;
  ++shots_;
  const Ray ray = camera ? camera->viewportRay({0.5f, 0.5f}) : Ray{transform().position(), transform().forward()};
  RaycastHit hit;
  HitOutcome outcome;
  const bool struck = PhysicsWorld::of(engine()).raycast(ray, hit, w->range, hitMask);
  if (struck) {
    DamageInfo info;
    info.amount = w->damage;
    info.origin = ray.origin;
    info.kind = DamageKind::Shot;
    info.attacker = owner;
    GameObject& target = *hit.object();
    // Flesh is tested first, so a body's upward-facing side never sounds like ground. A normal.y
    // above 0.7 means a slope under about 45 degrees.
    const ClipRef& landed = target.tag() == "Flesh"     ? impactSounds.flesh
                            : hit.normal.y > 0.7f       ? impactSounds.ground
                                                        : impactSounds.hard;
    if (AudioSystem* audio = engine().find<AudioSystem>(); audio && landed) audio->playAt(landed, hit.point);
    outcome = applyDamageTo(target, info);
  }
  if (LookControl* l = look.get()) l->recoilY += w->recoil;
  AudioSource* s = sound.get();
  // shots_ is already raised, so three sounds play as 1, 2, 0.
  if (s && !w->shotSounds.empty())
    s->playOneShot(w->shotSounds[static_cast<std::size_t>(shots_) % w->shotSounds.size()]);
  if (outcome.target == HitOutcome::Target::Enemy) {
    lastHit_ = outcome;
    lastHitTime_ = time.time;
    ++enemyHits_;
    // A killing head shot plays the kill sound.
    const ClipRef& marker = outcome.killed ? killClip : outcome.head ? headHitClip : hitClip;
    if (s && marker) s->playOneShot(marker, kMarkerVolume);
  }

  Battlefield& field = Battlefield::of(engine());
  // The flash at the muzzle of the weapon in hand; the tracer from there to what the view's ray struck.
  // The model's frame has its grip at the origin and its muzzle forwards,
  // where its mesh ends.
  const MeshShape* gun = model.get();
  const float reach = gun && gun->mesh ? gun->mesh->high.z : 0.6f;
  const glm::vec3 muzzle = gun ? gun->transform().position() +
                                     gun->transform().forward() * (reach * gun->transform().lossyScale().z)
                               : ray.origin + ray.direction * 0.6f;
  if (FightEffects* effects = field.effects()) {
    const bool flesh = struck && hit.object() && hit.object()->tag() == "Flesh";
    const FightEffects::Struck what = !struck ? FightEffects::Struck::Nothing
                                      : flesh ? FightEffects::Struck::Body
                                              : FightEffects::Struck::Surface;
    // A miss draws its tracer to the weapon's range, at most 200: range 150 ends at 150, range 500
    // at 200.
    const glm::vec3 end = struck ? hit.point : ray.origin + ray.direction * std::min(w->range, 200.0f);
    effects->shot(muzzle, end, what, struck ? hit.normal : ray.direction, true);
  }
  Noise noise;
  noise.kind = Noise::Kind::Shot;
  noise.at = ray.origin;
  noise.reach = w->loudness;
  noise.byPlayer = true;
  field.makeNoise(noise);
  return true;
}

void WeaponInventory::update() {
  const InputState* in = input.get();
  const bool pulled = in && in->firePress;
  // fire() stands first so that it runs on every held frame. The click needs a fresh pull and an
  // unready weapon; waiting out the interval stays silent.
  if (pulled && !fire() && !triggerHeld_ && !ready_ && currentSlot_ >= 0)
    if (AudioSource* s = sound.get(); s && emptySound) s->playOneShot(emptySound);
  triggerHeld_ = pulled;
}

}  // namespace eng
