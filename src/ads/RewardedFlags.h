// The four save flags through which the advert listener tells the coins
// screen what happened to a rewarded video (their keys are in
// state/SaveKeys.h). Each holds "yes" or "no" and reads as "no" while absent;
// keeping them in the save lets a pending payout outlive a scene change or a
// restart.
#pragma once

#include "platform/store/SaveStore.h"
#include "state/SaveKeys.h"

namespace game::rewarded {

using Flag = save::Key<std::string_view>;

inline constexpr const char* kYes = "yes";
inline constexpr const char* kNo = "no";

inline bool isYes(const eng::SaveStore& store, const Flag& flag) { return save::get(store, flag) == kYes; }
inline void set(eng::SaveStore& store, const Flag& flag, bool yes) { save::set(store, flag, yes ? kYes : kNo); }

}  // namespace game::rewarded
