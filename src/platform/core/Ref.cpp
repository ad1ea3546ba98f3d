/*
 * Hands out and retires the slots behind handles, and redirects handles copied while a clone is
 * under way.
 */
#include "platform/core/Ref.h"

namespace eng {

namespace {
// The innermost live CloneRemap of this thread. Each one restores its predecessor, so they must be
// destroyed in reverse order of creation.
thread_local CloneRemap* activeRemap = nullptr;
}

SlotId SlotTable::add(void* target) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].target = target;
  return SlotId{index, slots_[index].generation};
}

void SlotTable::remove(SlotId id) {
  if (id.index == 0 || id.index >= slots_.size()) return;
  Slot& s = slots_[id.index];
  // Stops a second remove of the same id, which would put the index in free_ twice and let two
  // targets share a slot.
  if (s.generation != id.generation) return;
  s.target = nullptr;
  ++s.generation;
  free_.push_back(id.index);
}

CloneRemap::CloneRemap(const SlotTable* table) : table_(table), previous_(activeRemap) {
  activeRemap = this;
}

CloneRemap::~CloneRemap() { activeRemap = previous_; }

void CloneRemap::apply(const SlotTable* table, SlotId& id) {
  CloneRemap* remap = activeRemap;
  if (!remap || remap->table_ != table || !id) return;
  auto it = remap->map_.find(key(id));
  if (it != remap->map_.end()) id = it->second;
}

}  // namespace eng
