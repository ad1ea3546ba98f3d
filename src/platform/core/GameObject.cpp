/*
 * Keeps the tree of scene objects consistent while it is built, switched, rearranged and freed. An
 * object enters the engine's slot table when constructed and stays inactive until placed; each
 * attached component is handed to the engine, which decides when its callbacks run. Changes of
 * active flag or parent end in refreshActive, which recomputes the subtree and reports the changed
 * objects to the engine. Messages reach components through their by-name method tables.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace eng {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {
  slotTable_ = &engine.slots();
  slotId_ = slotTable_->add(this);
}

// Children go first, and the components' slots are emptied before the components are freed, so no
// handle reaches a component that is being destroyed.
GameObject::~GameObject() {
  children_.clear();
  for (auto& c : components_) slotTable_->remove(c->id());
  components_.clear();
  slotTable_->remove(slotId_);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  c->slotTable_ = slotTable_;
  c->slotId_ = slotTable_->add(static_cast<Component*>(c.get()));
  Component& ref = *c;
  components_.push_back(std::move(c));
  engine_->componentAttached(ref);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene() != nullptr);
  refreshActive(parentActive);
}

void GameObject::refreshActive(bool parentActive) {
  // Set the flags of the whole subtree first, so that callbacks see a
  // consistent hierarchy; then run them top-down.
  std::vector<GameObject*> changed;
  auto mark = [&](auto& self, GameObject& o, bool parentOn) -> void {
    // Under a parent that is off, a child with its own flag set gets true && false, so false.
    // Switching the parent on restores it, while a child with its own flag off stays off.
    const bool now = o.activeSelf_ && parentOn && !o.destroyPending_;
    if (now != o.activeInHierarchy_) {
      o.activeInHierarchy_ = now;
      changed.push_back(&o);
    }
    for (auto& ch : o.children_) self(self, *ch, now);
  };
  mark(mark, *this, parentActive);
  if (changed.empty()) return;
  engine_->structureChanged();
  for (GameObject* o : changed) engine_->objectActivated(*o, o->activeInHierarchy_);
}

Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* cur = this;
  // Empty parts are skipped, so "Levels//3" means "Levels/3" and an empty path gives this object.
  // Among children of the same name the first is taken, without going back to try another.
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (const auto& ch : cur->children_)
      if (ch->name_ == part && !ch->destroyPending_) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<GameObject*>(cur);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // never under one's own subtree
  // Read while the old parent is still linked, since detach clears that link; scene() also needs
  // it to reach the root.
  const glm::vec3 pos = transform_.position();
  const glm::quat rot = transform_.rotation();
  Scene* home = scene();
  std::unique_ptr<GameObject> self = engine_->detach(*this);
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else if (home) {
    engine_->placeRoot(std::move(self), *home);
  } else {
    return;
  }
  if (keepWorldPose) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
  }
  engine_->structureChanged();
  refreshActive(parent ? parent->activeInHierarchy_ : true);
}

std::size_t GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void GameObject::sendMessage(std::string_view method, const Arg& arg) {
  if (!activeInHierarchy_) return;
  const std::size_t n = components_.size();
  // The count is fixed first, so components added by a receiver do not get this message. The
  // second bound covers a list that became shorter during the calls.
  for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->destroyPending()) c->call(method, arg);
  }
}

void GameObject::sendMessageUpwards(std::string_view method, const Arg& arg) {
  std::vector<Ref<GameObject>> chain;
  for (GameObject* o = this; o; o = o->parent_) chain.emplace_back(o);
  for (auto& ref : chain)
    if (GameObject* o = ref.get()) o->sendMessage(method, arg);
}

}  // namespace eng
