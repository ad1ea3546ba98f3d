// The game's one random generator, seeded (--seed) so that runs repeat.
#pragma once

#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);
  std::uint64_t next();
  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform in [min, max], both ends included.
  float range(float min, float max) { return min + (max - min) * value(); }
  // Uniform whole number in [min, maxExclusive); min when the range is empty.
  int range(int min, int maxExclusive);

 private:
  std::uint64_t s_[4];
};

// A stateless 32-bit hash (good avalanche): for patterns that must come out
// the same in every run and build without drawing from the random stream.
constexpr std::uint32_t mix32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

}  // namespace eng
