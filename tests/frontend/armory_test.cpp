// The gold bricks that cover a coin shortfall.
#include "frontend/WeaponsSelection.h"

#include <gtest/gtest.h>

#include <climits>

namespace game {
namespace {

struct BrickCase {
  int shortfall;
  int bricks;
};

class GoldBricks : public ::testing::TestWithParam<BrickCase> {};

TEST_P(GoldBricks, RoundUpToWholeBricks) { EXPECT_EQ(goldBricksFor(GetParam().shortfall), GetParam().bricks); }

// A brick covers 100 coins and a part counts as a whole one: 100 takes 1, 101 takes 2. INT_MAX
// catches rounding done by adding 99 first, which would overflow; 2147483647 / 100 rounds up to
// 21474837.
INSTANTIATE_TEST_SUITE_P(Table, GoldBricks,
                         ::testing::Values(BrickCase{1, 1}, BrickCase{99, 1}, BrickCase{100, 1}, BrickCase{101, 2},
                                           BrickCase{150, 2}, BrickCase{200, 2}, BrickCase{201, 3},
                                           BrickCase{9999, 100}, BrickCase{0, 0}, BrickCase{INT_MAX, 21474837}));

}  // namespace
}  // namespace game
