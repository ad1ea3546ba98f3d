#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace eng {

// A saved value; the alternative held is its type (integer, float, string, in that order).
using SaveValue = std::variant<std::int32_t, float, std::string>;

// Hashes std::string, string_view and string literals alike, so that the cache can be
// searched with any of them without building a std::string.
struct SaveKeyHash {
  using is_transparent = void;
  // Deliberately not noexcept: the standard library then keeps each key's hash in its
  // node, so a lookup compares hashes before strings and never rehashes its neighbours.
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Every saved value by key, as the store holds them in memory.
using SaveCache = std::unordered_map<std::string, SaveValue, SaveKeyHash, std::equal_to<>>;

}  // namespace eng
