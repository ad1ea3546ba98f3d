// The advert network's unit ids the game registers and rotates over.
#pragma once

#include <string>
#include <vector>

namespace content {

class Value;

// Ad-unit ids per advert kind, in rotation order. Ids are distinct within one
// kind; any kind may be empty, which the advert code has to cope with.
struct AdUnits {
  std::vector<std::string> banner;
  std::vector<std::string> interstitial;
  std::vector<std::string> rewarded;
};

// Reads ads.json: {"banner": [...], "interstitial": [...], "rewarded": [...]}.
AdUnits readAdUnits(const Value& root);

}  // namespace content
