// The crash-point sweep: a short, fixed run of the real game is killed with SIGKILL
// just before each of its disk writes in turn (through the store's crash hook,
// COMMANDO_TEST_CRASH_AT_WRITE), on a fresh copy of the same save each time, until a
// run gets through all of them. The run is deterministic, so the saves left behind are
// the states after each commit in order; every one must open cleanly (SQLite's
// integrity check, the store moving nothing aside), and every step from one state to
// the next must be a whole player action: nothing paid without what it buys, no
// reward's marker cleared without the reward, no payout without its unlock.
//
// Two runs are swept: the bot playing three missions from a save with enough coins and
// gold to buy a weapon with gold bricks, and a menu script that spends and earns in
// every other way. COMMANDO_CRASH_SWEEP=campaign sweeps the whole campaign instead (a
// longer soak: scripts/crash-soak), and COMMANDO_CRASH_SWEEP_JOBS=N runs N games at
// once (2 by default).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "reliability/ChildGame.h"
#include "reliability/SaveFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using reliability::ChildGame;
using reliability::SaveSnapshot;

using testsupport::TempDir;

// One state of the save, as the next start of the game would find it.
class State {
 public:
  explicit State(SaveSnapshot snapshot) : s_(std::move(snapshot)) {}
  int number(const std::string& key, int def = 0) const { return s_.getInt(key, def); }
  std::string text(const std::string& key, const std::string& def) const {
    const auto it = s_.entries.find(key);
    return it != s_.entries.end() && it->second.kind == eng::SaveStore::Kind::String ? it->second.s : def;
  }
  bool sameAs(const State& other) const {
    if (s_.entries.size() != other.s_.entries.size()) return false;
    for (const auto& [key, e] : s_.entries) {
      const auto it = other.s_.entries.find(key);
      if (it == other.s_.entries.end() || it->second.kind != e.kind || it->second.i != e.i ||
          !(it->second.f == e.f || (it->second.f != it->second.f && e.f != e.f)) || it->second.s != e.s) {
        return false;
      }
    }
    return true;
  }
  const SaveSnapshot& snapshot() const { return s_; }

 private:
  SaveSnapshot s_;
};

// What does not add up in the step from `a` to `b`, the next state of the save.
std::vector<std::string> lossesBetween(const State& a, const State& b, const content::GameContent& content) {
  std::vector<std::string> found;
  auto problem = [&](const std::string& what) { found.push_back(what); };
  auto delta = [&](const std::string& key, int def = 0) {
    return static_cast<long long>(b.number(key, def)) - a.number(key, def);
  };
  const long long coins = delta("TotalCoins", 100), gold = delta("TotalGold", 5), energy = delta("TotalEnergy", 70);
  const bool stockUp = delta("wAmmo12") > 0 || delta("wAmmo13") > 0;

  bool weaponBought = false;
  for (const content::Weapon& w : content.armory.weapons) {
    const std::string key = "WPrice" + std::to_string(w.id);
    const bool before = a.number(key, w.price) == 0, after = b.number(key, w.price) == 0;
    if (before && !after) problem("weapon " + std::to_string(w.id) + " is no longer owned");
    weaponBought |= !before && after;
  }
  for (const char* key : {"UnlockedLevelNumber", "KillsStat", "HshotStat"}) {
    if (delta(key) < 0) problem(std::string(key) + " went down");
  }
  if (coins < 0 && !weaponBought) problem("coins taken (" + std::to_string(coins) + ") and no weapon owned");
  const bool spinStarted = a.number("LotterySpinning") != 1 && b.number("LotterySpinning") == 1;
  if (gold < 0 && !weaponBought && !stockUp && !spinStarted) {
    problem("gold taken (" + std::to_string(gold) + ") and nothing given for it");
  }
  if (energy < 0 && !(energy == -5 && a.number("TotalEnergy", 70) > 9)) {
    problem("energy went from " + std::to_string(a.number("TotalEnergy", 70)) + " to " +
            std::to_string(b.number("TotalEnergy", 70)) + ", which no mission start does");
  }
  const bool gain = coins > 0 || gold > 0 || energy > 0 || stockUp;
  if (a.number("LotterySpinning") == 1 && b.number("LotterySpinning") != 1 && !gain) {
    problem("the wheel's spin ended without its prize");
  }
  if (a.text("RewardedVideoFinished", "no") == "yes" && b.text("RewardedVideoFinished", "no") != "yes" && coins <= 0) {
    problem("the rewarded video's reward was cleared without its coins");
  }
  if (a.number("Grenade", 3000) != 0 && b.number("Grenade", 3000) == 0 && delta("wAmmo12") <= 0) {
    problem("the mission-2 reward was marked given without its grenade");
  }
  const int unlocked = a.number("UnlockedLevelNumber");
  // (The map's first start records mission 1 as unlocked, for nothing.)
  if (delta("UnlockedLevelNumber") > 0 && unlocked >= 1 && gold <= 0) problem("a mission was unlocked without its payout");
  if (gold == 5 && b.number("LevelNumber") == unlocked && unlocked < 16 && delta("UnlockedLevelNumber") != 1) {
    problem("mission " + std::to_string(unlocked) + " was paid for and the next one not unlocked");
  }
  return found;
}

struct Sweep {
  std::string name;
  std::vector<std::string> args;  // after the executable; "--save PATH" is added
  std::string prepared;           // a save each run starts from; empty: none
};

struct SweepOutcome {
  int writes = 0;
  int kills = 0;
  int states = 0;
  std::vector<std::string> losses;
};

int jobs() {
  const char* text = std::getenv("COMMANDO_CRASH_SWEEP_JOBS");
  return text ? std::max(1, std::atoi(text)) : 2;
}

// Runs the game killed before write `n` (or not at all, when it has fewer) on a fresh
// copy of the prepared save in `dir`.
std::unique_ptr<ChildGame> start(const Sweep& sweep, const TempDir& dir, int n) {
  const std::string save = dir.file("run-" + std::to_string(n) + ".db");
  if (!sweep.prepared.empty()) fs::copy_file(sweep.prepared, save);
  std::vector<std::string> args = {COMMANDO_BINARY};
  args.insert(args.end(), sweep.args.begin(), sweep.args.end());
  args.insert(args.end(), {"--save", save});
  return std::make_unique<ChildGame>(
      args, std::vector<std::string>{"XDG_STATE_HOME=" + dir.file("state"), "COMMANDO_TEST_CRASH_AT_WRITE=" + std::to_string(n)});
}

SweepOutcome sweepKills(const Sweep& sweep, const TempDir& dir, const content::GameContent& content) {
  SweepOutcome out;
  std::unique_ptr<State> previous;
  auto loss = [&](int n, const std::string& what) { out.losses.push_back("kill before write " + std::to_string(n) + ": " + what); };
  for (int first = 1; out.writes == 0; first += jobs()) {
    std::vector<std::unique_ptr<ChildGame>> batch;
    for (int n = first; n < first + jobs(); ++n) batch.push_back(start(sweep, dir, n));
    for (int i = 0; i < static_cast<int>(batch.size()); ++i) {
      const int n = first + i;
      const int status = batch[static_cast<std::size_t>(i)]->wait();
      const bool killed = batch[static_cast<std::size_t>(i)]->killedBySignal();
      if (out.writes != 0) continue;  // beyond the last write
      const std::string save = dir.file("run-" + std::to_string(n) + ".db");
      if (!killed) {
        out.writes = n - 1;
        if (status != 0) {
          std::string lines;
          for (const std::string& l : batch[static_cast<std::size_t>(i)]->lines()) lines += l + '\n';
          loss(n, "the run without a kill ended with status " + std::to_string(status) + ":\n" + lines);
        }
      } else {
        ++out.kills;
      }
      if (!fs::exists(save)) {
        if (previous) loss(n, "the save file is gone");
        continue;
      }
      auto state = std::make_unique<State>(reliability::openSave(save));
      if (state->snapshot().integrity != "ok") loss(n, "integrity check says " + state->snapshot().integrity);
      for (const std::string& line : state->snapshot().storeLog) loss(n, "reopening the save: " + line);
      if (!previous || !state->sameAs(*previous)) {
        ++out.states;
        if (previous) {
          for (const std::string& what : lossesBetween(*previous, *state, content)) loss(n, what);
        }
        previous = std::move(state);
      }
      for (const char* suffix : {"", "-wal", "-journal"}) fs::remove(save + suffix);
    }
  }
  return out;
}

void runSweep(const Sweep& sweep, const TempDir& dir, const content::GameContent& content) {
  const SweepOutcome out = sweepKills(sweep, dir, content);
  for (const std::string& l : out.losses) ADD_FAILURE() << sweep.name << ": " << l;
  EXPECT_GT(out.writes, 10) << sweep.name;
  EXPECT_EQ(out.kills, out.writes) << sweep.name;
  std::cout << "Crash sweep, " << sweep.name << ": " << out.writes << " writes, " << out.kills << " kills, "
            << out.states << " states of the save, " << out.losses.size() << " losses\n";
  ::testing::Test::RecordProperty(sweep.name + "_writes", out.writes);
  ::testing::Test::RecordProperty(sweep.name + "_losses", static_cast<int>(out.losses.size()));
}

// A save from which the bot buys a weapon with gold bricks at its first visit of the armory.
std::string preparedSave(const TempDir& dir) {
  const std::string save = dir.file("prepared.db");
  const std::string script = dir.file("prepare.script");
  std::ofstream(script) << "set TotalCoins int 2000\nset TotalGold int 30\nquit\n";
  ChildGame child({COMMANDO_BINARY, "--headless", "--script", script, "--save", save},
                  {"XDG_STATE_HOME=" + dir.file("state")});
  EXPECT_EQ(child.wait(), 0);
  return save;
}

TEST(CrashSweep, AKillAtEveryDiskWriteLeavesEachPlayerActionWholeOrNotAtAll) {
  TempDir dir("commando-crash-sweep");
  const content::GameContent content = content::load(COMMANDO_CONTENT_DIR);
  const std::string prepared = preparedSave(dir);
  const char* which = std::getenv("COMMANDO_CRASH_SWEEP");
  if (which && std::string(which) == "campaign") {
    runSweep({"campaign", {"--headless", "--autoplay", "--seed", "1"}, prepared}, dir, content);
    return;
  }
  runSweep({"autoplay-3-missions", {"--headless", "--autoplay", "--missions", "3", "--seed", "1"}, prepared}, dir,
           content);
  runSweep({"menu-script", {"--headless", "--seed", "1", "--script", COMMANDO_SWEEP_DIR "/menu.script"}, {}}, dir,
           content);
}

}  // namespace
