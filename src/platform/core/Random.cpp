/*
 * Produces a repeatable number stream from one seed and scales it to floats and whole numbers.
 */
#include "platform/core/Random.h"

namespace eng {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
  // splitmix advances the local seed on each call, so the four words differ and cannot all be
  // zero, a state in which next() would return 0 forever.
  for (auto& s : s_) s = splitmix(seed);
}

// xoshiro256**: small, fast and the same on every platform.
std::uint64_t Random::next() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

float Random::value() {
  constexpr std::uint64_t kSteps = (1u << 24) - 1;  // 0 and 1 are both reachable
  return static_cast<float>(static_cast<double>(next() % (kSteps + 1)) / static_cast<double>(kSteps));
}

int Random::range(int min, int maxExclusive) {
  // Returns without drawing, so an empty range leaves the stream where it was.
  if (maxExclusive <= min) return min;
  // Widened to 64 bits because the difference can exceed an int: -2000000000 to 2000000000 spans
  // 4000000000.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(next() % span));
}

}  // namespace eng
