#include "platform/shooter/WeaponInventory.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/Damage.h"
#include "platform/shooter/InputState.h"
#include "platform/shooter/LookControl.h"
#include "platform/shooter/ShooterPlayer.h"

namespace eng {

const Weapon* WeaponInventory::current() const {
  auto it = weapons.find(currentSlot_);
  return it == weapons.end() ? nullptr : &it->second;
}

Sequence WeaponInventory::selectWeapon(int slot, bool /*offhandThrow*/, bool /*offhandDone*/) {
  Ref<WeaponInventory> self(this);
  const std::uint64_t mine = ++selection_;
  if (!weapons.count(slot)) {
    log("No weapon in slot " + std::to_string(slot) + "; keeping the weapon in hand");
    if (currentSlot_ >= 0 || weapons.empty()) co_return;
    slot = weapons.begin()->first;
  }
  currentSlot_ = slot;
  ready_ = false;
  if (Shape* m = model.get()) m->color = weapons[slot].color;
  if (AudioSource* s = sound.get(); s && drawSound) s->playOneShot(drawSound);
  co_await wait(drawTime);
  if (!self || selection_ != mine) co_return;
  ready_ = true;
}

bool WeaponInventory::fire() {
  const Weapon* w = current();
  const Time& time = engine().time();
  if (!w || !ready_ || time.timeScale <= 0 || time.time + kTimeEpsilon < nextShotAt_) return false;
  if (const ShooterPlayer* p = owner.get(); p && p->dead()) return false;
  nextShotAt_ = time.time + w->fireInterval;
  ++shots_;
  const Ray ray = camera ? camera->viewportRay({0.5f, 0.5f}) : Ray{transform().position(), transform().forward()};
  RaycastHit hit;
  if (PhysicsWorld::of(engine()).raycast(ray, hit, w->range, hitMask)) {
    DamageInfo info;
    info.amount = w->damage;
    info.origin = ray.origin;
    info.kind = DamageKind::Shot;
    info.attacker = owner;
    GameObject& target = *hit.object();
    const ClipRef& landed = target.tag() == "Flesh"     ? impactSounds.flesh
                            : hit.normal.y > 0.7f       ? impactSounds.ground
                                                        : impactSounds.hard;
    if (AudioSystem* audio = engine().find<AudioSystem>(); audio && landed) audio->playAt(landed, hit.point);
    applyDamageTo(target, info);
  }
  if (LookControl* l = look.get()) l->recoilY += w->recoil;
  if (AudioSource* s = sound.get(); s && !w->shotSounds.empty())
    s->playOneShot(w->shotSounds[static_cast<std::size_t>(shots_) % w->shotSounds.size()]);
  return true;
}

void WeaponInventory::update() {
  const InputState* in = input.get();
  const bool pulled = in && in->firePress;
  if (pulled && !fire() && !triggerHeld_ && !ready_ && currentSlot_ >= 0)
    if (AudioSource* s = sound.get(); s && emptySound) s->playOneShot(emptySound);
  triggerHeld_ = pulled;
}

}  // namespace eng
