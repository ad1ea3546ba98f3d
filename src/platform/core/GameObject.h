// A scene object: name, tag, layer, active flag, parent and children, a
// transform and its components. Objects own their children; an engine scene
// owns the roots. Active in the hierarchy means its own flag and every
// ancestor's flag are set.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace eng {

class Engine;
class Scene;

class GameObject : protected Slotted {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // A descendant by a '/'-separated path of names ("Levels/3/Lock").
  GameObject* find(std::string_view path) const;
  // Moves this object under `parent` (nullptr: to the root of its scene).
  void setParent(GameObject* parent, bool keepWorldPose = true);
  std::size_t siblingIndex() const;
  std::string path() const;  // names from the scene root, '/'-separated

  template <class T, class... A>
  T& add(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  // Adds a component whose fields `init` sets before its awake runs.
  template <class T, class F>
  T& addWith(F&& init) {
    auto c = std::make_unique<T>();
    init(*c);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    appendAll(out);
    return out;
  }
  // This object's components of type T, added to the end of `out`.
  template <class T>
  void appendAll(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
  }
  // This object, then its ancestors.
  template <class T>
  T* getInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  // This object, then its descendants depth first.
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = get<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    appendAll(out);
    for (const auto& ch : children_) ch->getAllInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named operation on every component of this object that has it
  // (sendMessage), or of this object and each ancestor (sendMessageUpwards).
  // An inactive object receives nothing; no receiver is no error.
  void sendMessage(std::string_view method, const Arg& arg = {});
  void sendMessageUpwards(std::string_view method, const Arg& arg = {});

  Engine& engine() const { return *engine_; }
  Scene* scene() const;
  bool destroyPending() const { return destroyPending_; }
  const Slotted& slotted() const { return *this; }
  SlotId id() const { return slotId_; }

 private:
  friend class Engine;
  friend class Scene;
  void attach(std::unique_ptr<Component> c);
  void refreshActive(bool parentActive);

  Engine* engine_;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // false until placed in a scene
  bool destroyPending_ = false;
  GameObject* parent_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides the object a handle points at; an empty handle (never set,
// or its object destroyed) is left alone. Scene data holds many handles that
// a scene may leave empty, so components switch objects through this.
inline void show(const Ref<GameObject>& object, bool visible = true) {
  if (GameObject* o = object.get()) o->setActive(visible);
}

}  // namespace eng
