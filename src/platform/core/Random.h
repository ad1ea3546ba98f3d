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

}  // namespace eng
