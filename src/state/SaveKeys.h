// Every key of the save, named once with its type and the value a read gives
// while the key is absent. The game reads and writes the save only through
// these (save::get, save::set), so a misspelt key does not compile. The
// quoted names are what the save file holds: renaming one loses what players
// have saved under it.
//
// A read may pass another fallback where the absent key means something else
// at that place (`key.orElse(v)`); each such place says why.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/store/SaveStore.h"

namespace game::save {

template <class T>
struct Key {
  std::string_view name;
  T fallback;
  constexpr Key orElse(T other) const { return {name, other}; }
};

// One key of a numbered family (below), its name made for its id.
template <class T>
struct NamedKey {
  std::string name;
  T fallback;
  NamedKey orElse(T other) const { return {name, other}; }
};

// A key per id: the name is the prefix followed by the id ("WPrice3").
template <class T>
struct NumberedKey {
  std::string_view prefix;
  T fallback;
  NamedKey<T> at(int id) const { return {std::string(prefix) + std::to_string(id), fallback}; }
};

// --- The wallet ---------------------------------------------------------------
inline constexpr Key<std::int32_t> kCoins{"TotalCoins", 100};
inline constexpr Key<std::int32_t> kGold{"TotalGold", 5};
inline constexpr Key<std::int32_t> kEnergy{"TotalEnergy", 70};
inline constexpr Key<std::int32_t> kGrenades{"wAmmo12", 0};
inline constexpr Key<std::int32_t> kMedkits{"wAmmo13", 0};
// 1 once the armory's first-run grant of grenades and medkits was given.
inline constexpr Key<std::int32_t> kFirstRunGrantGiven{"GM_Equiped", 0};
// 1 from the moment a spin of the wheel took its gold until its prize is paid (a
// spin the game did not finish pays at the next menu start).
inline constexpr Key<std::int32_t> kLotterySpinning{"LotterySpinning", 0};
// Gold bricks turned into coins for the purchase waiting for confirmation.
inline constexpr Key<std::int32_t> kGoldConversion{"GoldConversion", 0};

// --- The armory -----------------------------------------------------------------
// A weapon's price in coins, 0 once it is owned; absent, the configured price
// applies, so reads pass it.
inline constexpr NumberedKey<std::int32_t> kWeaponPrice{"WPrice", 0};
// The armory index of the equipped weapon.
inline constexpr Key<std::int32_t> kEquippedWeapon{"Equiped", 0};
// 1 once an armory weapon is equipped (else the mission hands out the swap partner).
inline constexpr Key<std::int32_t> kArmoryWeaponEquipped{"Equipment", 0};
// The weapon shown last in the armory.
inline constexpr Key<std::int32_t> kLastWeaponShown{"LastWeaponID", 0};
// Non-zero until the mission-2 grenade reward is claimed.
inline constexpr Key<std::int32_t> kGrenadeRewardPending{"Grenade", 3000};

// --- Missions -------------------------------------------------------------------
// The mission chosen on the map (1 to 16; 0 plays like mission 1).
inline constexpr Key<std::int32_t> kLevelNumber{"LevelNumber", 0};
// The highest mission the player may choose.
inline constexpr Key<std::int32_t> kUnlockedLevelNumber{"UnlockedLevelNumber", 0};
// 1 from the moment the mission being played is won until the next one starts.
inline constexpr Key<std::int32_t> kLevelComplete{"LevelComplete", 0};
// The number of enemies of the mission being played.
inline constexpr Key<std::int32_t> kEnemies{"enemies", 0};
// Career totals shown on the profile.
inline constexpr Key<std::int32_t> kKills{"KillsStat", 0};
inline constexpr Key<std::int32_t> kHeadShots{"HshotStat", 0};
inline constexpr Key<std::string_view> kPlayerName{"P_Name", "player-111"};

// --- Where the menu opens -------------------------------------------------------
// 1: the next menu opens on the armory, or on the mission map (each read once).
inline constexpr Key<std::int32_t> kOpenArmory{"LoadWeapons", 0};
inline constexpr Key<std::int32_t> kOpenMissionMap{"LoadMissions", 0};
// 1 while the mission briefing panel is open over the map.
inline constexpr Key<std::int32_t> kBriefingOpen{"SelectionPannelIsOpened", 0};

// --- Settings -------------------------------------------------------------------
inline constexpr Key<float> kLookSensitivity{"sensitivity", 0.11f};
// 1: the mission music may play (nothing in the game writes it).
inline constexpr Key<std::int32_t> kMusic{"Music", 1};
// The display language's code; absent, the texts' fallback language.
inline constexpr Key<std::string_view> kLanguage{"Lang", ""};

// --- Dialogs shown once -----------------------------------------------------------
inline constexpr Key<std::int32_t> kConsentAsked{"gdpr", 0};
inline constexpr Key<std::int32_t> kRatingShown{"RateDisp", 0};
inline constexpr Key<std::int32_t> kFeedbackGiven{"feedback", 0};

// --- Adverts --------------------------------------------------------------------
// Where each advert rotation stands (an index into its list of units).
inline constexpr Key<std::int32_t> kBannerUnit{"Banner_id", 0};
inline constexpr Key<std::int32_t> kInterstitialUnit{"Interstatial_id", 0};
inline constexpr Key<std::int32_t> kRewardedUnit{"Rewarded_id", 0};
// Presses of the menu's and the briefing's play buttons, for the advert every Nth.
inline constexpr Key<std::int32_t> kMenuPlayPresses{"play_click_count", 1};
inline constexpr Key<std::int32_t> kBriefingPlayPresses{"play_click_count1", 0};
// What happened to a rewarded video, "yes" or "no" (see ads/RewardedFlags.h).
inline constexpr Key<std::string_view> kRewardedButtonActive{"ActiveRewardedButton", "no"};
inline constexpr Key<std::string_view> kRewardedShown{"RewardedShown", "no"};
inline constexpr Key<std::string_view> kRewardedFinished{"RewardedVideoFinished", "no"};
inline constexpr Key<std::string_view> kRewardedNotShown{"RewardedNotShown", "no"};

// --- Reading and writing --------------------------------------------------------

template <template <class> class K>
std::int32_t get(const eng::SaveStore& store, const K<std::int32_t>& key) {
  return store.getInt(key.name, key.fallback);
}
template <template <class> class K>
float get(const eng::SaveStore& store, const K<float>& key) {
  return store.getFloat(key.name, key.fallback);
}
template <template <class> class K>
std::string get(const eng::SaveStore& store, const K<std::string_view>& key) {
  return store.getString(key.name, key.fallback);
}

// The value must be of the key's kind: a whole number for an int key, a
// floating-point number for a float key, text for a string key.
template <template <class> class K, class T, class V>
void set(eng::SaveStore& store, const K<T>& key, const V& value) {
  if constexpr (std::is_same_v<T, std::int32_t>) {
    static_assert(std::is_integral_v<V> && !std::is_same_v<V, bool>, "an int key takes a whole number");
    store.setInt(key.name, static_cast<std::int32_t>(value));
  } else if constexpr (std::is_same_v<T, float>) {
    static_assert(std::is_floating_point_v<V>, "a float key takes a floating-point number");
    store.setFloat(key.name, static_cast<float>(value));
  } else {
    static_assert(std::is_convertible_v<V, std::string_view>, "a string key takes text");
    store.setString(key.name, value);
  }
}

// value + delta, held within the 32-bit limits instead of wrapping round (which C++
// leaves undefined), whatever the save held before.
constexpr std::int32_t saturatingSum(std::int32_t value, std::int64_t delta) {
  constexpr std::int64_t kLow = INT32_MIN, kHigh = INT32_MAX;
  // Any delta beyond the 32-bit span saturates whatever the value, so it is cut first
  // and the sum below never overflows 64 bits.
  if (delta < kLow - kHigh) delta = kLow - kHigh;
  if (delta > kHigh - kLow) delta = kHigh - kLow;
  const std::int64_t sum = value + delta;
  return static_cast<std::int32_t>(sum < kLow ? kLow : sum > kHigh ? kHigh : sum);
}

// Adds `amount` to an int key (a balance, a stock, a counter); every change of a
// balance goes through here, so every one saturates.
template <template <class> class K>
void add(eng::SaveStore& store, const K<std::int32_t>& key, std::int64_t amount) {
  set(store, key, saturatingSum(get(store, key), amount));
}

}  // namespace game::save
