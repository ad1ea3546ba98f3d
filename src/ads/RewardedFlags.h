// The four save-store flags through which the advert listener tells the
// coins screen what happened to a rewarded video. Each holds "yes" or "no"
// and reads as "no" while absent; keeping them in the store lets a pending
// payout outlive a scene change or a restart.
#pragma once

#include <string_view>

#include "platform/store/SaveStore.h"

namespace game::rewarded {

inline constexpr const char* kActiveButton = "ActiveRewardedButton";
inline constexpr const char* kShown = "RewardedShown";
inline constexpr const char* kFinished = "RewardedVideoFinished";
inline constexpr const char* kNotShown = "RewardedNotShown";

inline constexpr const char* kYes = "yes";
inline constexpr const char* kNo = "no";

inline bool isYes(const eng::SaveStore& store, std::string_view key) { return store.getString(key, kNo) == kYes; }
inline void set(eng::SaveStore& store, std::string_view key, bool yes) { store.setString(key, yes ? kYes : kNo); }

}  // namespace game::rewarded
