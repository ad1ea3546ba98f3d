// Components: the behaviour attached to scene objects.
//
// Set-up steps of two kinds: once (awake when its object is first active,
// start just before its first per-frame callback) and every time (onEnable
// when it becomes enabled on an active object, onDisable when that ends).
// Destroying calls onDisable, then onDestroy. Derive game components from
// Behaviour<Self> (or Behaviour<Self, Base>), which supplies copying and the
// by-name method table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Method.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <glm/vec3.hpp>

namespace eng {

class Engine;
class GameObject;
class Transform;

struct Collision {
  GameObject* other = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

class Component : protected Slotted {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  GameObject& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // Timed sequences owned by this component.
  std::uint64_t startSequence(Sequence seq);
  bool startSequence(std::string_view method, const Arg& arg = {});
  void stopSequence(std::uint64_t id);
  void stopAllSequences();

  // Delayed calls by name, on scaled time.
  void invoke(std::string_view method, double delay);
  void cancelInvoke(std::string_view method = {});
  bool isInvoking(std::string_view method = {}) const;

  // Calls the named operation from this class's method table; false if it has none.
  bool call(std::string_view method, const Arg& arg = {});
  bool hasMethod(std::string_view method) const { return methods().find(method) != nullptr; }

  void log(std::string_view line) const;

  virtual void awake() {}
  virtual void start() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void update() {}
  virtual void onGui() {}
  virtual void onTriggerEnter(GameObject&) {}
  virtual void onCollisionEnter(const Collision&) {}

  virtual std::unique_ptr<Component> clone() const = 0;
  virtual const MethodTable& methods() const;
  virtual bool hasUpdate() const { return false; }
  virtual bool hasGui() const { return false; }

  const Slotted& slotted() const { return *this; }
  SlotId id() const { return slotId_; }
  bool destroyPending() const { return destroyPending_; }

 protected:
  // Copies carry the fields of the derived class and the enabled flag, never
  // the run-time state of the original.
  Component(const Component& other) : Slotted(), enabled_(other.enabled_) {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // onEnable ran and onDisable has not
  bool startQueued_ = false;
  bool activationPending_ = false;  // attached inside a Batch that has not ended
  bool destroyPending_ = false;
  bool ownsSequences_ = false;
  bool objectActive_ = false;  // mirrors object_->activeInHierarchy() for the update pass
};

template <class D, class Base = Component>
class Behaviour : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<D>(static_cast<const D&>(*this));
  }
  const MethodTable& methods() const override {
    if constexpr (requires { D::methodTable(); }) {
      return D::methodTable();
    } else {
      return Base::methods();
    }
  }
  bool hasUpdate() const override {
    return !std::is_same_v<decltype(&D::update), void (Component::*)()>;
  }
  bool hasGui() const override { return !std::is_same_v<decltype(&D::onGui), void (Component::*)()>; }

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour&) = default;
};

}  // namespace eng
