/*
 * Reads the three lists of ad-unit ids through one helper, so that each kind obeys the same limits
 * and a bad id is reported at its own element.
 */
#include "content/AdUnits.h"

#include "content/Reader.h"

#include <algorithm>

namespace content {

namespace {

constexpr SizeRange kUnitsPerKind{0, 32};
constexpr std::size_t kLongestId = 200;

std::vector<std::string> readUnitIds(Fields& fields, const char* key) {
  Value array = fields.required(key);
  std::vector<std::string> ids = array.asStrings(kUnitsPerKind, Empty::Rejected, Duplicates::Rejected);
  // The same array read as values: index i is the same entry here and in ids.
  std::vector<Value> elements = array.asArray(kUnitsPerKind);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::string& id = ids[i];
    if (id.size() > kLongestId) elements[i].fail("ad-unit id longer than " + std::to_string(kLongestId) + " bytes");
    bool printable = std::all_of(id.begin(), id.end(), [](char c) {
      auto u = static_cast<unsigned char>(c);
      // The bounds shut out the space, control characters, DEL and bytes from 0x80 up, which would
      // be negative without the cast where char is signed.
      return u > 0x20 && u < 0x7f;
    });
    if (!printable) elements[i].fail("ad-unit id " + inQuotes(id) + " may hold only visible ASCII characters");
  }
  return ids;
}

}  // namespace

AdUnits readAdUnits(const Value& root) {
  return root.asObject([](Fields& f) {
    AdUnits units;
    units.banner = readUnitIds(f, "banner");
    units.interstitial = readUnitIds(f, "interstitial");
    units.rewarded = readUnitIds(f, "rewarded");
    return units;
  });
}

}  // namespace content
