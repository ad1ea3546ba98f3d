#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"

namespace eng {

namespace {

bool rayHitsBounds(const Aabb& box, const Ray& ray, float maxDistance) {
  float tmin = 0, tmax = maxDistance;
  for (int i = 0; i < 3; ++i) {
    const float d = ray.direction[i], o = ray.origin[i];
    if (std::abs(d) < 1e-9f) {
      if (o < box.min[i] || o > box.max[i]) return false;
      continue;
    }
    float t1 = (box.min[i] - o) / d, t2 = (box.max[i] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  return true;
}

bool accepts(const Collider& c, LayerMask mask, QueryTriggers triggers) {
  if (c.isTrigger && triggers == QueryTriggers::Ignore) return false;
  return (mask & layerBit(c.object().layer())) != 0;
}

// The object that moves a collider as one body: the one with the Rigidbody,
// or the collider's own object when it is a body by itself.
const GameObject* bodyOf(const Collider& c) {
  if (const Rigidbody* rb = c.object().getInParent<Rigidbody>()) return &rb->object();
  return &c.object();
}

void deliver(GameObject& to, GameObject& other, bool trigger, glm::vec3 point) {
  std::vector<Ref<Component>> receivers;
  for (const auto& c : to.components()) receivers.emplace_back(c.get());
  Ref<GameObject> otherRef(other);
  for (auto& r : receivers) {
    Component* c = r.get();
    GameObject* o = otherRef.get();
    if (!c || !o || !c->isActiveAndEnabled()) continue;
    if (trigger) {
      c->onTriggerEnter(*o);
    } else {
      Collision hit;
      hit.other = o;
      hit.point = point;
      const glm::vec3 away = to.transform().position() - point;
      hit.normal = glm::length(away) > 1e-6f ? glm::normalize(away) : glm::vec3(0, 1, 0);
      c->onCollisionEnter(hit);
    }
  }
}

}  // namespace

GameObject* RaycastHit::object() const {
  Collider* c = collider.get();
  return c ? &c->object() : nullptr;
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
  if (PhysicsWorld* w = engine.find<PhysicsWorld>()) return *w;
  // The engine's hook list owns the world, so it lives exactly as long as
  // the engine that steps it.
  auto world = std::make_shared<PhysicsWorld>(engine);
  engine.provide(*world);
  engine.addHook(FrameStep::Physics, [world] { world->step(); });
  return *world;
}

void PhysicsWorld::add(Collider& c) {
  if (c.registered_) return;
  c.registered_ = true;
  colliders_.push_back(&c);
}

void PhysicsWorld::remove(Collider& c) {
  if (!c.registered_) return;
  c.registered_ = false;
  colliders_.erase(std::find(colliders_.begin(), colliders_.end(), &c));
  std::erase_if(contacts_, [&](const Contact& k) { return k.a == &c || k.b == &c; });
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) const {
  const Collider* best = nullptr;
  float bestDistance = maxDistance;
  glm::vec3 bestNormal(0.0f);
  for (const Collider* c : colliders_) {
    if (!accepts(*c, mask, triggers)) continue;
    const WorldShape& s = c->worldShape();
    if (!rayHitsBounds(s.bounds, ray, bestDistance)) continue;
    float d = 0;
    glm::vec3 n;
    if (intersectRay(s, ray, bestDistance, d, n) && (!best || d < bestDistance)) {
      best = c;
      bestDistance = d;
      bestNormal = n;
    }
  }
  if (!best) return false;
  hit.collider = Ref<Collider>(const_cast<Collider*>(best));
  hit.distance = bestDistance;
  hit.point = ray.origin + ray.direction * bestDistance;
  hit.normal = bestNormal;
  return true;
}

std::vector<Ref<Collider>> PhysicsWorld::overlapSphere(glm::vec3 center, float radius, LayerMask mask,
                                                       QueryTriggers triggers) const {
  std::vector<Ref<Collider>> out;
  const WorldShape probe = WorldShape::sphere(center, radius);
  glm::vec3 p;
  for (Collider* c : colliders_)
    if (accepts(*c, mask, triggers) && overlap(probe, c->worldShape(), p)) out.emplace_back(c);
  return out;
}

void PhysicsWorld::syncTransforms(GameObject& root) {
  std::vector<Collider*> list;
  root.getAllInChildren<Collider>(list, true);
  for (Collider* c : list) c->syncTransform();
}

void PhysicsWorld::step() {
  for (Collider* c : colliders_) {
    if (c->hasBody_ || c->syncAtStep_) c->syncTransform();
    c->syncAtStep_ = false;
  }

  struct Enter {
    Ref<Collider> a, b;
    glm::vec3 point;
  };
  std::vector<Contact> now;
  std::vector<Enter> enters;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    const Collider* a = colliders_[i];
    if (!a->hasBody_) continue;
    const GameObject* bodyA = bodyOf(*a);
    for (std::size_t j = 0; j < colliders_.size(); ++j) {
      const Collider* b = colliders_[j];
      if (i == j || (b->hasBody_ && j < i)) continue;  // each pair of bodies once
      if (b->hasBody_ && bodyOf(*b) == bodyA) continue;  // parts of one body
      glm::vec3 point;
      if (!overlap(a->worldShape(), b->worldShape(), point)) continue;
      const Contact k{a, b};
      now.push_back(k);
      if (std::find(contacts_.begin(), contacts_.end(), k) == contacts_.end())
        enters.push_back({Ref<Collider>(const_cast<Collider*>(a)), Ref<Collider>(const_cast<Collider*>(b)), point});
    }
  }
  contacts_ = std::move(now);

  for (const Enter& e : enters) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    const bool trigger = a->isTrigger || b->isTrigger;
    Ref<GameObject> objB(b->object());
    deliver(a->object(), b->object(), trigger, e.point);
    a = e.a.get();
    if (a && objB) deliver(*objB, a->object(), trigger, e.point);
  }
}

}  // namespace eng
