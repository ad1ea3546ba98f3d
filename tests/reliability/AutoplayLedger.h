// The balances a run of the campaign bot must leave, worked out from the
// lines it printed: spending lines take off what they announce, mission
// lines state the balances after the attempt and must agree with what the
// lines before them predict (the payout added, the spending taken off).
#pragma once

#include <algorithm>
#include <sstream>
#include <string>

#include "runner/Autoplay.h"

namespace autoplay_test {

struct Balances {
  int coins = 0;
  int gold = 0;
  int energy = 0;
  bool operator==(const Balances&) const = default;
};

// What the wallet holds on a save that has never been played.
inline constexpr Balances kFirstRun{100, 5, 70};

inline std::string describe(const Balances& b) {
  std::ostringstream s;
  s << "coins " << b.coins << ", gold " << b.gold << ", energy " << b.energy;
  return s.str();
}

class Ledger {
 public:
  explicit Ledger(Balances start = kFirstRun, int unlocked = 0) : expected_(start), floor_(start), unlocked_(unlocked) {}

  // Follows one line; returns what disagrees (empty when the line fits).
  std::string follow(const runner::AutoplayLine& line) {
    if (line.kind == runner::AutoplayLine::Kind::Spending) {
      expected_.coins -= line.coins;
      expected_.gold -= line.gold;
      // Starting a mission charges 5 energy, or refills to 70 from 9 or less.
      if (line.energy > 0) expected_.energy = expected_.energy <= 9 ? 70 : expected_.energy - line.energy;
      floor_.coins -= line.coins;
      floor_.gold -= line.gold;
      floor_.energy -= line.energy;
      return {};
    }
    const runner::Autoplay::Attempt& a = line.attempt;
    Balances predicted = expected_;
    predicted.coins += a.paidCoins;
    predicted.gold += a.paidGold;
    const Balances stated{a.coins, a.gold, a.energy};
    std::string problem;
    if (!(predicted == stated)) {
      problem = "mission " + std::to_string(a.mission) + " line states " + describe(stated) + ", the lines before predict " +
                describe(predicted);
    }
    expected_ = floor_ = stated;
    if (a.result == runner::Autoplay::Result::Won) {
      ++wins_;
      unlocked_ = std::max(unlocked_, std::min(16, a.mission + 1));
    }
    return problem;
  }

  // What the balances are after the lines so far.
  Balances expected() const { return expected_; }
  // The least the save may hold now: a purchase announced may not have happened yet.
  Balances floor() const { return floor_; }
  // The least "UnlockedLevelNumber" may be.
  int unlockedFloor() const { return unlocked_; }
  int wins() const { return wins_; }

 private:
  Balances expected_;
  Balances floor_;
  int unlocked_ = 0;
  int wins_ = 0;
};

}  // namespace autoplay_test
