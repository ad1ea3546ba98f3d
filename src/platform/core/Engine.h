// The engine: objects and scenes, clocks, the scheduler, the log, the random
// generator, the services of the other engine modules, and the frame.
//
// One call of step() advances the game by one frame, in this fixed order:
//  1. advance the clocks (unscaled dt, scaled dt, scaled time, smoothed dt, frame count)
//  2. input hooks: touches, keys, on-screen controls ("went down" holds for this frame)
//  3. advert hooks: queued advert-network events
//  4. physics hooks: colliders brought to where their objects are, then trigger
//     and collision events from those (last frame's) positions
//  5. start() of every component enabled on an active object since the last frame
//  6. update() of every enabled component on an active object, in scene order
//     (persistent objects first, then the active scene; depth first; then
//     component order), over a snapshot: what is added now runs next frame
//  7. sequences whose wait is over, then due delayed calls (by due time, then
//     in the order they were made)
//  8. draw hooks (window only), then onGui() of every component that has it
//  9. sequences waiting for the end of the frame
// 10. deferred destroys, then a requested scene load
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/Visuals.h"

namespace eng {

enum class FrameStep { Input, Adverts, Physics, Draw };

class Engine {
 public:
  using SceneBuilder = std::function<void(Engine&, Scene&)>;

  explicit Engine(std::uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  Scheduler& scheduler() { return scheduler_; }
  SlotTable& slots() { return slots_; }
  RenderSettings& renderSettings() { return renderSettings_; }

  // Services of other engine modules (save store, audio, input...), found by type.
  template <class T>
  void provide(T& service) {
    services_[std::type_index(typeid(T))] = &service;
  }
  template <class T>
  T* find() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T>
  T& service() const;

  void addHook(FrameStep step, std::function<void()> hook);

  // --- objects ---------------------------------------------------------
  GameObject& create(std::string name, GameObject* parent = nullptr);
  // Copies `original` and its whole tree with every component's current
  // fields; references into the copied tree point at the copies.
  GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
  void destroy(GameObject* object);
  void destroy(Component* component);
  void dontDestroyOnLoad(GameObject& object);

  // While a Batch lives, new components wait with awake/onEnable until it
  // ends, so a builder can wire fields first. Scene loads and copies use one.
  class Batch {
   public:
    explicit Batch(Engine& e);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Engine& engine_;
  };

  // --- scenes ----------------------------------------------------------
  void registerScene(std::string name, SceneBuilder builder);
  bool hasScene(std::string_view name) const;
  // Replaces the active scene at the end of this frame; persistent objects stay.
  void loadScene(std::string name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string name);
  // Loads a scene at once, outside a frame (the first scene of a run).
  void loadSceneNow(const std::string& name);
  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return persistent_; }
  std::string activeSceneName() const { return active_ ? active_->name() : std::string(); }

  // --- queries ---------------------------------------------------------
  // A path from a scene root: the active scene first, then persistent objects.
  GameObject* findPath(std::string_view path) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (const Scene* s : {&persistent_, static_cast<const Scene*>(active_.get())}) {
      if (!s) continue;
      for (const auto& r : s->roots())
        if (T* t = r->getInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    findObjectsOfType(out, includeInactive);
    return out;
  }
  // The same into `out` (cleared first), for callers that keep a vector
  // from frame to frame rather than allocate one each time.
  template <class T>
  void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    for (const Scene* s : {&persistent_, static_cast<const Scene*>(active_.get())}) {
      if (!s) continue;
      for (const auto& r : s->roots()) r->getAllInChildren<T>(out, includeInactive);
    }
  }
  void forEachRoot(const std::function<void(GameObject&)>& fn) const;

  // Watched objects (Transform::addMoveWatcher) whose world pose changed
  // since the last call, each once, in the order they changed; for the
  // physics step.
  void takeMovedObjects(std::vector<Ref<GameObject>>& out);

  // --- the frame -------------------------------------------------------
  void step(double unscaledDt);

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  void componentAttached(Component& c);
  void activate(Component& c);
  void deactivate(Component& c);
  void objectActivated(GameObject& o, bool nowActive);
  void structureChanged() { ++structureVersion_; }
  void queueMoved(GameObject& o) { moved_.emplace_back(o); }
  void flushActivations();
  void runHooks(FrameStep step);
  void runStarts();
  void runUpdates();
  void runGui();
  void rebuildUpdateLists();
  void flushDestroys();
  void teardown(GameObject& o);
  void performSceneLoad();
  void unloadActiveScene();
  void markDestroyPending(GameObject& o);
  std::unique_ptr<GameObject> detach(GameObject& o);
  void placeRoot(std::unique_ptr<GameObject> o, Scene& scene);

  Time time_;
  RenderSettings renderSettings_;
  Random random_;
  Log log_;
  SlotTable slots_;
  Scheduler scheduler_;
  std::unordered_map<std::type_index, void*> services_;
  std::map<FrameStep, std::vector<std::function<void()>>> hooks_;

  Scene persistent_{"DontDestroyOnLoad"};
  std::unique_ptr<Scene> active_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::optional<std::string> pendingLoad_;
  std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;

  int batchDepth_ = 0;
  std::vector<Ref<Component>> pendingActivation_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<Ref<GameObject>> moved_;

  std::uint64_t structureVersion_ = 1;
  std::uint64_t listsVersion_ = 0;
  std::vector<Component*> updateList_;
  std::vector<Component*> guiList_;
};

template <class T>
T& Engine::service() const {
  T* s = find<T>();
  if (!s) throw std::logic_error(std::string("engine service missing: ") + typeid(T).name());
  return *s;
}

}  // namespace eng
