// Every change to a balance, stock or statistic goes through here: a sum stops at the
// limits of a 32-bit integer instead of wrapping round (which C++ leaves undefined),
// whatever the save held before.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/store/SaveStore.h"

namespace game {

// value + delta, held within [INT32_MIN, INT32_MAX].
constexpr std::int32_t saturatingSum(std::int32_t value, std::int64_t delta) {
  constexpr std::int64_t kLow = INT32_MIN, kHigh = INT32_MAX;
  // Any delta beyond the 32-bit span saturates whatever the value, so it is cut first
  // and the sum below never overflows 64 bits.
  if (delta < kLow - kHigh) delta = kLow - kHigh;
  if (delta > kHigh - kLow) delta = kHigh - kLow;
  const std::int64_t sum = value + delta;
  return static_cast<std::int32_t>(sum < kLow ? kLow : sum > kHigh ? kHigh : sum);
}

// Adds `delta` to the integer under `key` (0 while absent), saturating.
inline void addToCount(eng::SaveStore& store, std::string_view key, std::int64_t delta) {
  store.setInt(key, saturatingSum(store.getInt(key, 0), delta));
}

}  // namespace game
