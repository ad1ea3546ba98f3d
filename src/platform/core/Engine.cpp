// The engine: its objects, their set-up steps, scenes and the frame (the
// order of a frame is stated in Engine.h, where step() is declared).
//
// Index of this file:
//   [SECTION] Objects: creating, copying a template, destroying, finding by path
//   [SECTION] Life cycle: components attached, activated and deactivated, destroys
//   [SECTION] Scenes: loads by name, in the background, objects that survive them
//   [SECTION] The frame: hooks, starts, updates, the immediate-mode pass, step()
#include "platform/core/Engine.h"

#include <algorithm>

namespace eng {

Engine::Engine(std::uint64_t seed) : random_(seed), scheduler_(time_) {}

Engine::~Engine() {
  // Closing the game runs every object's disable and destroy steps, as
  // unloading a scene does, so single objects let go of their Instance.
  pendingActivation_.clear();
  unloadActiveScene();
  for (std::size_t i = 0; i < persistent_.roots_.size(); ++i) {
    markDestroyPending(*persistent_.roots_[i]);
    teardown(*persistent_.roots_[i]);
  }
  scheduler_.clear();
  startQueue_.clear();
  destroyObjects_.clear();
  destroyComponents_.clear();
  // Freed here while slots_ still exists, because each GameObject destructor removes its own and
  // its components' entries from it.
  persistent_.roots_.clear();
}

void Engine::addHook(FrameStep step, std::function<void()> hook) { hooks_[step].push_back(std::move(hook)); }

// [SECTION] Objects -------------------------------------------------------------------------------

GameObject& Engine::create(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  if (parent) {
    obj->parent_ = parent;
    parent->children_.push_back(std::move(obj));
  } else {
    if (!active_) active_ = std::make_unique<Scene>("Untitled");
    placeRoot(std::move(obj), *active_);
  }
  structureChanged();
  // A new object starts with activeInHierarchy_ false. This turns it on under an active parent or
  // as a root; under an inactive parent it stays off.
  ref.refreshActive(parent ? parent->activeInHierarchy_ : true);
  return ref;
}

// Copies in two passes. The first builds the objects and reserves a slot for each component,
// noting old id to new id; the second clones the components into those slots. The Batch is
// declared first and so ends last, once the copy is placed and its flags are set. Only then do
// awake and onEnable run, or later still if the caller holds a Batch.
GameObject& Engine::instantiate(const GameObject& original, GameObject* parent) {
  Batch batch(*this);
  struct Pending {
    const Component* source;
    GameObject* target;
    SlotId slot;
  };
  std::vector<Pending> pending;
  std::vector<Component*> copies;
  std::unique_ptr<GameObject> copy;
  {
    CloneRemap remap(&slots_);
    auto shell = [&](auto& self, const GameObject& src) -> std::unique_ptr<GameObject> {
      auto o = std::make_unique<GameObject>(*this, src.name_);
      o->tag_ = src.tag_;
      o->layer_ = src.layer_;
      o->activeSelf_ = src.activeSelf_;
      o->transform_.localPosition = src.transform_.localPosition;
      o->transform_.localRotation = src.transform_.localRotation;
      o->transform_.localScale = src.transform_.localScale;
      remap.add(src.id(), o->id());
      for (const auto& c : src.components_) {
        if (c->destroyPending()) continue;
        const SlotId slot = slots_.add(nullptr);
        remap.add(c->id(), slot);
        pending.push_back({c.get(), o.get(), slot});
      }
      for (const auto& ch : src.children_) {
        if (ch->destroyPending_) continue;
        auto c = self(self, *ch);
        c->parent_ = o.get();
        o->children_.push_back(std::move(c));
      }
      return o;
    };
    copy = shell(shell, original);
    // Every slot of the copy exists now, so each Ref copied below can be
    // re-pointed, whatever the order of the components.
    for (const Pending& p : pending) {
      std::unique_ptr<Component> c = p.source->clone();
      copies.push_back(c.get());
      // clone() carries over the derived fields and the enabled flag but no owner or slot, so
      // these are filled in before anything uses the component.
      c->object_ = p.target;
      c->slotTable_ = &slots_;
      c->slotId_ = p.slot;
      slots_.bind(p.slot, static_cast<Component*>(c.get()));
      p.target->components_.push_back(std::move(c));
    }
  }
  for (Component* c : copies) componentAttached(*c);
  GameObject& ref = *copy;
  if (parent) {
    copy->parent_ = parent;
    parent->children_.push_back(std::move(copy));
  } else {
    if (!active_) active_ = std::make_unique<Scene>("Untitled");
    placeRoot(std::move(copy), *active_);
  }
  structureChanged();
  ref.refreshActive(parent ? parent->activeInHierarchy_ : true);
  return ref;
}

// Marks the whole subtree at once but frees nothing: the memory stays until flushDestroys, while
// get() and find() already pass over the marked parts.
void Engine::markDestroyPending(GameObject& o) {
  o.destroyPending_ = true;
  for (auto& c : o.components_) c->destroyPending_ = true;
  for (auto& ch : o.children_) markDestroyPending(*ch);
}

void Engine::destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  markDestroyPending(*object);
  // Only the top object is queued, since teardown and the GameObject destructor cover what is
  // below it. Destroying a child and then its parent queues both, child first.
  destroyObjects_.emplace_back(object);
}

void Engine::destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  component->destroyPending_ = true;
  destroyComponents_.emplace_back(component);
}

void Engine::dontDestroyOnLoad(GameObject& object) {
  if (object.scene() == &persistent_) return;
  std::unique_ptr<GameObject> o = detach(object);
  const glm::vec3 pos = o->transform_.position();
  const glm::quat rot = o->transform_.rotation();
  placeRoot(std::move(o), persistent_);
  object.transform_.localPosition = pos;
  object.transform_.localRotation = rot;
  structureChanged();
  object.refreshActive(true);
}

// Hands ownership to the caller, who has to place the object again or let it be freed. A root is
// found through scene_, so an object without a parent must have one.
std::unique_ptr<GameObject> Engine::detach(GameObject& o) {
  auto& list = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
  std::unique_ptr<GameObject> out = std::move(*it);
  list.erase(it);
  o.parent_ = nullptr;
  o.scene_ = nullptr;
  o.transform_.parentChanged();
  return out;
}

void Engine::placeRoot(std::unique_ptr<GameObject> o, Scene& scene) {
  o->parent_ = nullptr;
  o->scene_ = &scene;
  scene.roots_.push_back(std::move(o));
}

void Engine::forEachRoot(const std::function<void(GameObject&)>& fn) const {
  // Handles are collected first because fn may create or destroy roots: new ones are not visited,
  // and a freed one reads as null and is skipped.
  std::vector<Ref<GameObject>> roots;
  for (const auto& r : persistent_.roots()) roots.emplace_back(r.get());
  if (active_)
    for (const auto& r : active_->roots()) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (GameObject* o = r.get()) fn(*o);
}

void Engine::takeMovedObjects(std::vector<Ref<GameObject>>& out) {
  out.clear();
  out.swap(moved_);
  for (const Ref<GameObject>& ref : out)
    if (GameObject* o = ref.get()) o->transform_.queued_ = false;
}

GameObject* Engine::findPath(std::string_view path) const {
  if (active_)
    if (GameObject* o = active_->find(path)) return o;
  return persistent_.find(path);
}

// [SECTION] Life cycle ----------------------------------------------------------------------------

Engine::Batch::Batch(Engine& e) : engine_(e) { ++engine_.batchDepth_; }

Engine::Batch::~Batch() {
  // Only the outermost Batch flushes. When a scene builder calls instantiate, the depth goes 1, 2,
  // 1, and the copies wait until the builder's Batch brings it to 0.
  if (--engine_.batchDepth_ == 0) engine_.flushActivations();
}

void Engine::componentAttached(Component& c) {
  structureChanged();
  c.objectActive_ = c.object_->activeInHierarchy_;
  if (batchDepth_ > 0) {
    c.activationPending_ = true;
    pendingActivation_.emplace_back(&c);
    return;
  }
  if (c.object_->activeInHierarchy_) activate(c);
}

// Every waiting flag is cleared before the first callback runs, so an awake that switches on
// another object of the batch gets its components activated at once instead of skipped. The list
// is swapped out because a Batch opened inside a callback fills and flushes pendingActivation_
// itself.
void Engine::flushActivations() {
  while (!pendingActivation_.empty()) {
    std::vector<Ref<Component>> list;
    list.swap(pendingActivation_);
    for (auto& ref : list) {
      Component* c = ref.get();
      if (!c) continue;
      c->activationPending_ = false;
    }
    for (auto& ref : list) {
      Component* c = ref.get();
      if (c && c->object_->activeInHierarchy_ && !c->destroyPending_) activate(*c);
    }
  }
}

void Engine::activate(Component& c) {
  if (c.activationPending_ || c.destroyPending_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
    // awake may have destroyed the component or switched its object off. If switched off, onEnable
    // waits for the next activation, which skips awake because awoken_ is set.
    if (c.destroyPending_ || !c.object_->activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.enableCalled_) {
    c.enableCalled_ = true;
    c.onEnable();
    // A component disabled and enabled again before the next runStarts is still in the queue, and
    // startQueued_ keeps it from being entered twice.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.emplace_back(&c);
    }
  }
}

void Engine::deactivate(Component& c) {
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    c.onDisable();
  }
  c.stopAllSequences();
}

void Engine::objectActivated(GameObject& o, bool nowActive) {
  for (auto& c : o.components_) c->objectActive_ = nowActive;
  // Indexed because a callback may add components and move the vector's storage. It may also
  // switch the object off again, hence the fresh look at activeInHierarchy_ before each activate.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.activationPending_) continue;
    if (nowActive) {
      if (o.activeInHierarchy_) activate(c);
    } else {
      deactivate(c);
    }
  }
}

// Runs the closing steps but frees nothing. All components of an object are disabled before its
// first onDestroy, and parents come before children. Sequences and delayed calls are stopped after
// onDestroy, so those it started itself go too.
void Engine::teardown(GameObject& o) {
  for (auto& c : o.components_) deactivate(*c);
  for (auto& c : o.components_) {
    if (c->awoken_) c->onDestroy();
    scheduler_.stopOwnedBy(c.get());
    scheduler_.cancelInvoke(c.get());
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) teardown(*o.children_[i]);
}

// Loops until both queues are empty, because onDisable and onDestroy may destroy more. Components
// go before objects, so one queued ahead of its object has left the list before teardown walks it.
void Engine::flushDestroys() {
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents_);
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      deactivate(*c);
      if (c->awoken_) c->onDestroy();
      scheduler_.stopOwnedBy(c);
      scheduler_.cancelInvoke(c);
      auto& list = c->object_->components_;
      auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
      if (it != list.end()) {
        slots_.remove(c->id());
        list.erase(it);
      }
      structureChanged();
    }
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyObjects_);
    for (auto& ref : objs) {
      GameObject* o = ref.get();
      if (!o) continue;
      teardown(*o);
      if (!ref) continue;
      std::unique_ptr<GameObject> dead = detach(*o);
      dead.reset();
      structureChanged();
    }
  }
}

// [SECTION] Scenes --------------------------------------------------------------------------------

void Engine::registerScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool Engine::hasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

// Only notes the request; performSceneLoad carries it out at the end of the step. The last known
// name wins, and an unknown one leaves an earlier request standing.
void Engine::loadScene(std::string name) {
  if (!hasScene(name)) {
    log_.write("Scene '" + name + "' cannot be loaded: there is no scene of that name");
    return;
  }
  pendingLoad_ = std::move(name);
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(std::string name) {
  auto load = std::make_shared<AsyncLoad>();
  load->scene = std::move(name);
  if (!hasScene(load->scene)) {
    log_.write("Scene '" + load->scene + "' cannot be loaded: there is no scene of that name");
    return load;
  }
  asyncLoads_.push_back(load);
  return load;
}

void Engine::unloadActiveScene() {
  if (!active_) return;
  for (std::size_t i = 0; i < active_->roots_.size(); ++i) {
    GameObject& r = *active_->roots_[i];
    if (!r.destroyPending_) markDestroyPending(r);
    teardown(r);
  }
  // Must come before the reset: detach takes roots out through scene_, which points at this scene.
  flushDestroys();
  active_.reset();
  structureChanged();
}

void Engine::loadSceneNow(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    log_.write("Scene '" + name + "' cannot be loaded: there is no scene of that name");
    return;
  }
  unloadActiveScene();
  renderSettings_ = RenderSettings{};
  active_ = std::make_unique<Scene>(name);
  // A copy, so a builder that registers a scene under its own name does not replace the function
  // that is running.
  SceneBuilder builder = it->second;
  {
    Batch batch(*this);
    builder(*this, *active_);
  }
  structureChanged();
}

void Engine::performSceneLoad() {
  std::optional<std::string> next;
  // Taken out before loading, so a loadScene() called while the new scene is being built stays
  // pending for the next step.
  next.swap(pendingLoad_);
  std::shared_ptr<AsyncLoad> finished;
  for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
    AsyncLoad& l = **it;
    // A load rests at 0.9 for at least one frame: raised at the end of frame 10, it can be
    // activated at the end of frame 11 at the earliest. It waits longer while allowSceneActivation
    // is false, or when a direct request or another load takes the frame.
    if (l.progress < 0.9f) {
      l.progress = 0.9f;
      ++it;
    } else if (l.allowSceneActivation && !next && !finished) {
      finished = *it;
      it = asyncLoads_.erase(it);
    } else {
      ++it;
    }
  }
  if (next) {
    loadSceneNow(*next);
  } else if (finished) {
    loadSceneNow(finished->scene);
    finished->progress = 1.0f;
    finished->isDone = true;
  }
}

// [SECTION] The frame -----------------------------------------------------------------------------

void Engine::runHooks(FrameStep step) {
  auto it = hooks_.find(step);
  if (it == hooks_.end()) return;
  for (auto& hook : it->second) hook();
}

void Engine::runStarts() {
  std::vector<Ref<Component>> queue;
  // The swap makes this a snapshot: a component first enabled by one of these start() calls is
  // started next frame.
  queue.swap(startQueue_);
  for (auto& ref : queue) {
    Component* c = ref.get();
    if (!c) continue;
    // Cleared even if the start is skipped below, so a component disabled in the meantime can be
    // queued afresh by its next activation.
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled() || c->object_->destroyPending_) continue;
    c->started_ = true;
    c->start();
  }
}

void Engine::rebuildUpdateLists() {
  updateList_.clear();
  guiList_.clear();
  auto walk = [&](auto& self, GameObject& o) -> void {
    // Inactive subtrees can be left out because refreshActive raises the version when they come
    // back. Disabled components stay listed, and the passes check enabled_ themselves.
    if (!o.activeInHierarchy_) return;
    for (auto& c : o.components_) {
      if (c->hasUpdate()) updateList_.push_back(c.get());
      if (c->hasGui()) guiList_.push_back(c.get());
    }
    for (auto& ch : o.children_) self(self, *ch);
  };
  for (auto& r : persistent_.roots_) walk(walk, *r);
  if (active_)
    for (auto& r : active_->roots_) walk(walk, *r);
  listsVersion_ = structureVersion_;
}

void Engine::runUpdates() {
  if (listsVersion_ != structureVersion_) rebuildUpdateLists();
  // The list is only rebuilt at the start of a pass, so it is the snapshot:
  // components added now take part from the next frame.
  for (Component* c : updateList_) {
    // Checked at the moment of the call, so a component that an earlier update() disabled,
    // deactivated or destroyed is passed over. Raw pointers suffice because destroy() leaves the
    // freeing to flushDestroys.
    if (c->enabled_ && c->started_ && !c->destroyPending_ && c->objectActive_) c->update();
  }
}

void Engine::runGui() {
  if (listsVersion_ != structureVersion_) rebuildUpdateLists();
  const std::vector<Component*> list = guiList_;
  for (Component* c : list) {
    if (c->enabled_ && c->started_ && !c->destroyPending_ && c->object_->activeInHierarchy_) c->onGui();
  }
}

void Engine::step(double unscaledDt) {
  time_.advance(unscaledDt);          // 1
  runHooks(FrameStep::Input);         // 2
  runHooks(FrameStep::Adverts);       // 3
  runHooks(FrameStep::Physics);       // 4
  runStarts();                        // 5
  runUpdates();                       // 6
  scheduler_.resumeDue();             // 7
  scheduler_.runDueCalls();
  runHooks(FrameStep::Draw);          // 8
  runGui();
  scheduler_.resumeEndOfFrame();      // 9
  // Destroys and the scene change come last, after the frame's other callbacks have returned from
  // the objects they free.
  flushDestroys();                    // 10
  performSceneLoad();
}

}  // namespace eng
