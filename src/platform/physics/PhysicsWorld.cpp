/*
 * Keeps the enabled colliders in a list ordered by enabling, answers ray and overlap queries over
 * them, and raises enter events once per step. Above a certain count the same colliders also sit
 * in a bounding-box tree, which narrows the candidates; exact shape tests and order numbers then
 * make the answers match those of the plain list. step() first brings shapes up to date, then
 * finds the overlapping pairs, and calls the components last, so handlers may change the world
 * without disturbing the search.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"

namespace eng {

namespace {

// Narrows the stretch of ray between the two faces on each axis and misses once nothing is left.
// Starting at 0 rejects boxes behind the origin, while a ray that starts inside passes, leaving
// the verdict to intersectRay().
bool rayHitsBounds(const Aabb& box, const Ray& ray, float maxDistance) {
  float tmin = 0, tmax = maxDistance;
  for (int i = 0; i < 3; ++i) {
    const float d = ray.direction[i], o = ray.origin[i];
    // A ray parallel to these faces would divide by nearly zero; it can pass only if it already
    // runs between them.
    if (std::abs(d) < 1e-9f) {
      if (o < box.min[i] || o > box.max[i]) return false;
      continue;
    }
    float t1 = (box.min[i] - o) / d, t2 = (box.max[i] - o) / d;
    // Going backwards, the far face comes first: from x = 6 along -1, a box from 2 to 4 gives 4
    // and 2, swapped to 2 and 4.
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

// Calls a copied list of references, since a handler may add or destroy components while the
// events go out. Both the receiver and the other object are looked up again before each call.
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
      // Points from the contact towards the receiver, so the two sides of a collision get their
      // own normals; straight up stands in when the two positions coincide and there is no
      // direction.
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
  c.world_ = this;
  // Order numbers are not reused: a collider that is disabled and enabled again goes to the back,
  // which keeps the lists sorted by order.
  c.order_ = nextOrder_++;
  colliders_.push_back(&c);
  if (c.body_) bodies_.push_back(&c);
  fresh_.push_back(&c);
  // A new object gets an empty slot here, and the collider becomes the head of that object's
  // chain.
  Collider*& first = byObject_[&c.object()];
  c.nextOnObject_ = first;
  first = &c;
  if (treeBuilt_) {
    c.leaf_ = tree_.insert(c.shape_.bounds, &c);
  } else if (broadPhase_ && colliders_.size() >= kTreeFrom) {
    buildTree();
  }
}

void PhysicsWorld::remove(Collider& c) {
  if (!c.registered_) return;
  c.registered_ = false;
  c.world_ = nullptr;
  colliders_.erase(std::find(colliders_.begin(), colliders_.end(), &c));
  if (c.body_) bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &c));
  std::erase(fresh_, &c);
  const auto it = byObject_.find(&c.object());
  // Walks the links themselves, so the head of the chain is unhooked in the same way as a later
  // member.
  for (Collider** link = &it->second; *link; link = &(*link)->nextOnObject_) {
    if (*link == &c) {
      *link = c.nextOnObject_;
      break;
    }
  }
  if (!it->second) byObject_.erase(it);
  c.nextOnObject_ = nullptr;
  if (c.leaf_ != AabbTree::kNone) tree_.remove(c.leaf_);
  // Cleared here because dropTree() resets just the colliders still listed, and this one has
  // already left.
  c.leaf_ = AabbTree::kNone;
  // The gap between the limits stops a count near one of them from rebuilding the tree again and
  // again: built at 256, dropped at 127.
  if (treeBuilt_ && colliders_.size() < kTreeFrom / 2) dropTree();
  std::erase_if(contacts_, [&](const Contact& k) { return k.a == c.order_ || k.b == c.order_; });
}

void PhysicsWorld::moved(Collider& c, const Aabb& before) {
  if (c.leaf_ == AabbTree::kNone) return;
  const Aabb& now = c.shape_.bounds;
  // The last argument is how far the box's centre moved: from 0..2 to 1..3 on an axis it is (1 + 3
  // - 0 - 2) / 2 = 1.
  tree_.move(c.leaf_, now, (now.min + now.max - before.min - before.max) * 0.5f);
}

void PhysicsWorld::setBroadPhase(bool on) {
  broadPhase_ = on;
  if (!on) {
    dropTree();
  } else if (!treeBuilt_ && colliders_.size() >= kTreeFrom) {
    buildTree();
  }
}

void PhysicsWorld::buildTree() {
  tree_.clear();
  for (Collider* c : colliders_) c->leaf_ = tree_.insert(c->shape_.bounds, c);
  treeBuilt_ = true;
}

void PhysicsWorld::dropTree() {
  tree_.clear();
  for (Collider* c : colliders_) c->leaf_ = AabbTree::kNone;
  treeBuilt_ = false;
}

void PhysicsWorld::collidersNear(const Aabb& box, std::vector<Collider*>& out) const {
  out.clear();
  if (!treeBuilt_) {
    for (Collider* c : colliders_)
      if (c->shape_.bounds.overlaps(box)) out.push_back(c);
    return;
  }
  // Candidates are checked against their current bounds and then sorted by order, as the tree
  // visits them in its own sequence; both branches thus give the same list.
  tree_.query(box, [&](Collider* c) {
    if (c->shape_.bounds.overlaps(box)) out.push_back(c);
  });
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->order_ < b->order_; });
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) const {
  const Collider* best = nullptr;
  float bestDistance = maxDistance;
  glm::vec3 bestNormal(0.0f);
  // Nearer wins; at the same distance, the one enabled first.
  auto consider = [&](const Collider* c) {
    if (!accepts(*c, mask, triggers)) return;
    const WorldShape& s = c->worldShape();
    // The limit shrinks with each nearer hit, so farther boxes drop out before the costlier shape
    // test. A box at exactly the same distance still passes, which the tie rule needs.
    if (!rayHitsBounds(s.bounds, ray, bestDistance)) return;
    float d = 0;
    glm::vec3 n;
    if (!intersectRay(s, ray, bestDistance, d, n)) return;
    if (!best || d < bestDistance || (d == bestDistance && c->order_ < best->order_)) {
      best = c;
      bestDistance = d;
      bestNormal = n;
    }
  };
  if (treeBuilt_) {
    tree_.raycast(ray, maxDistance, [&](const Collider* c, float) {
      consider(c);
      return bestDistance;
    });
  } else {
    for (const Collider* c : colliders_) consider(c);
  }
  // On a miss `hit` is left untouched.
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
  // near_ is scratch shared between queries, so the result is copied out as references and two
  // such queries must not overlap in time.
  collidersNear(probe.bounds, near_);
  glm::vec3 p;
  for (Collider* c : near_)
    if (accepts(*c, mask, triggers) && overlap(probe, c->worldShape(), p)) out.emplace_back(c);
  return out;
}

void PhysicsWorld::syncTransforms(GameObject& root) {
  std::vector<Collider*> list;
  root.getAllInChildren<Collider>(list, true);
  for (Collider* c : list) c->syncTransform();
}

void PhysicsWorld::step() {
  // Bring along every collider whose object moved, and those enabled since
  // the last step (their fields may have been set after they were added).
  engine_.takeMovedObjects(movedObjects_);
  for (const Ref<GameObject>& ref : movedObjects_) {
    const GameObject* o = ref.get();
    if (!o) continue;
    const auto it = byObject_.find(o);
    if (it == byObject_.end()) continue;
    for (Collider* c = it->second; c; c = c->nextOnObject_) c->syncTransform();
  }
  for (Collider* c : fresh_) c->syncTransform();
  fresh_.clear();

  struct Enter {
    Ref<Collider> a, b;
    glm::vec3 point;
  };
  std::vector<Contact> now;
  // Events wait here until the search is over, because a handler may enable or remove colliders
  // and so alter the lists being walked.
  std::vector<Enter> enters;
  std::vector<Collider*> near;
  for (Collider* a : bodies_) {
    collidersNear(a->worldShape().bounds, near);
    for (Collider* b : near) {
      // Of bodies 3 and 7 the pair is taken when a is 3 and skipped when a is 7. A collider
      // without a body is met from the body's side alone, whatever its order.
      if (a == b || (b->body_ && b->order_ < a->order_)) continue;  // each pair of bodies once
      if (b->body_ == a->body_) continue;                           // parts of one body
      glm::vec3 point;
      if (!overlap(a->worldShape(), b->worldShape(), point)) continue;
      const Contact k{a->order_, b->order_};
      now.push_back(k);
      if (!std::binary_search(contacts_.begin(), contacts_.end(), k))
        enters.push_back({Ref<Collider>(a), Ref<Collider>(b), point});
    }
  }
  // Sorted for the binary search of the next step. The list is replaced before any handler runs,
  // so remove() strikes out the current contacts; pairs that parted are simply absent and can
  // enter again.
  std::sort(now.begin(), now.end());
  contacts_ = std::move(now);

  for (const Enter& e : enters) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    // Read before the first delivery, so both sides get the same kind of event even if a handler
    // changes the flag.
    const bool trigger = a->isTrigger || b->isTrigger;
    Ref<GameObject> objB(b->object());
    deliver(a->object(), b->object(), trigger, e.point);
    // The first handlers may have destroyed either side, so both are checked again.
    a = e.a.get();
    if (a && objB) deliver(*objB, a->object(), trigger, e.point);
  }
}

}  // namespace eng
