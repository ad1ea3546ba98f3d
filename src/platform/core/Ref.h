// Generational handles to scene objects and components.
//
// Every object and component owns a slot in its engine's SlotTable. A Ref
// names the slot and the generation it was made for; once the target is
// destroyed the slot's generation moves on and the Ref reads as empty, so a
// late delayed call or a stale reference does nothing instead of crashing.
//
// Copying a template re-points references automatically: while the engine
// copies a tree of components it installs a CloneRemap, and every Ref that is
// copy-constructed meanwhile (member fields, vectors of Refs, records holding
// Refs) is re-pointed to the copy when its target lies inside the copied tree.
#pragma once

#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace eng {

class Component;
class GameObject;

struct SlotId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const SlotId&) const = default;
  explicit operator bool() const { return index != 0; }
};

class SlotTable {
 public:
  SlotTable() : slots_(1) {}
  SlotId add(void* target);
  void bind(SlotId id, void* target) { slots_[id.index].target = target; }
  void remove(SlotId id);
  void* get(SlotId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.target : nullptr;
  }

 private:
  struct Slot {
    void* target = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

// Active only while the engine copies a tree; maps original slots to copies.
class CloneRemap {
 public:
  explicit CloneRemap(const SlotTable* table);
  ~CloneRemap();
  CloneRemap(const CloneRemap&) = delete;
  CloneRemap& operator=(const CloneRemap&) = delete;

  void add(SlotId original, SlotId copy) { map_[key(original)] = copy; }
  static void apply(const SlotTable* table, SlotId& id);

 private:
  static std::uint64_t key(SlotId id) { return (std::uint64_t(id.index) << 32) | id.generation; }
  const SlotTable* table_;
  CloneRemap* previous_;
  std::unordered_map<std::uint64_t, SlotId> map_;
};

// Implemented by GameObject and Component: where a Ref finds its slot.
struct Slotted {
  SlotTable* slotTable_ = nullptr;
  SlotId slotId_{};
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      const Slotted& s = slotted(target);
      table_ = s.slotTable_;
      id_ = s.slotId_;
    }
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>)
  Ref(const Ref<U>& other) : table_(other.table()), id_(other.id()) {
    CloneRemap::apply(table_, id_);
  }
  Ref(const Ref& other) : table_(other.table_), id_(other.id_) { CloneRemap::apply(table_, id_); }
  Ref(Ref&& other) noexcept : table_(other.table_), id_(other.id_) { CloneRemap::apply(table_, id_); }
  Ref& operator=(const Ref&) = default;
  Ref& operator=(Ref&&) noexcept = default;

  T* get() const {
    if (!table_) return nullptr;
    void* p = table_->get(id_);
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return static_cast<GameObject*>(p);
    } else {
      return static_cast<T*>(static_cast<Component*>(p));
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  // Checked down-cast: empty when the target is not a U.
  template <class U>
  Ref<U> as() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  SlotTable* table() const { return table_; }
  SlotId id() const { return id_; }

 private:
  static const Slotted& slotted(T* target) { return target->slotted(); }
  SlotTable* table_ = nullptr;
  SlotId id_{};
};

}  // namespace eng
