// Crash safety under fire: the real game, played by its bot, is killed with
// SIGKILL at many moments, some at random times and some right after one of
// the bot's lines, and started again on the same save each time. After every
// kill the save must pass SQLite's integrity check and hold everything the
// player had earned: no balance below what the last mission line and the
// spending announced since leave, "UnlockedLevelNumber" never lower, an
// owned weapon never unowned, and a weapon whose price was taken owned. A
// last run without a kill then finishes the campaign on that save.
//
// COMMANDO_CRASH_KILLS=N runs N kills instead of the usual number (a longer
// soak before a release).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <sstream>

#include "content/GameContent.h"
#include "reliability/AutoplayLedger.h"
#include "reliability/ChildGame.h"
#include "reliability/SaveFile.h"
#include "runner/Autoplay.h"
#include "support/TempDir.h"

namespace {

using reliability::ChildGame;
using Clock = ChildGame::Clock;
using std::chrono::milliseconds;

constexpr int kKills = 30;

using testsupport::TempDir;

// What the save held when it was last opened.
struct Held {
  autoplay_test::Balances balances = autoplay_test::kFirstRun;
  int unlocked = 0;
  std::set<int> owned;  // weapon ids whose stored price is 0
};

Held heldIn(const reliability::SaveSnapshot& s, const content::GameContent& content) {
  Held h;
  h.balances = {s.getInt("TotalCoins", autoplay_test::kFirstRun.coins), s.getInt("TotalGold", autoplay_test::kFirstRun.gold),
                s.getInt("TotalEnergy", autoplay_test::kFirstRun.energy)};
  h.unlocked = s.getInt("UnlockedLevelNumber", 0);
  for (const content::Weapon& w : content.armory.weapons)
    if (s.getInt("WPrice" + std::to_string(w.id), w.price) == 0) h.owned.insert(w.id);
  return h;
}

// Follows a run's lines: the ledger, and the weapon purchase announced last.
struct Follower {
  autoplay_test::Ledger ledger;
  const content::GameContent& content;
  struct Purchase {
    int weapon;
    int coinsBefore;
  };
  std::optional<Purchase> purchase;
  int botLines = 0;

  void operator()(const std::string& text) {
    if (text.rfind("Autoplay", 0) != 0) return;
    ++botLines;
    const std::optional<runner::AutoplayLine> line = runner::readAutoplayLine(text);
    if (!line) return;
    if (line->kind == runner::AutoplayLine::Kind::Spending) {
      for (const content::Weapon& w : content.armory.weapons)
        if (w.name == line->what) purchase = Purchase{w.id, ledger.floor().coins};
    } else {
      purchase.reset();
    }
    ledger.follow(*line);
  }
};

std::vector<std::string> gameArgs(const std::string& save, int seed, int missions) {
  return {COMMANDO_BINARY, "--headless", "--autoplay", "--seed", std::to_string(seed), "--missions",
          std::to_string(missions), "--save", save};
}

TEST(CrashSafety, KilledAtManyMomentsTheSaveKeepsEverythingThePlayerEarned) {
  int kills = kKills;
  if (const char* n = std::getenv("COMMANDO_CRASH_KILLS")) kills = std::max(1, std::atoi(n));
  TempDir dir("commando-crash");
  const std::string save = dir.file("save.db");
  const std::vector<std::string> env = {"XDG_STATE_HOME=" + dir.file("state")};
  const content::GameContent content = content::load(COMMANDO_CONTENT_DIR);
  std::mt19937 random(20261223);

  Held held;
  int reopenings = 0, losses = 0, killedMidRun = 0;
  std::vector<std::string> problems;
  auto problem = [&](int kill, const std::string& what) {
    ++losses;
    problems.push_back("after kill " + std::to_string(kill) + ": " + what);
  };

  for (int k = 1; k <= kills; ++k) {
    Follower follow{autoplay_test::Ledger(held.balances, held.unlocked), content, {}, 0};
    ChildGame child(gameArgs(save, k, 16), env);
    // Odd kills at a random time, even ones right after a random one of the first bot lines.
    const bool byLine = k % 2 == 0;
    const int afterLines = std::uniform_int_distribution<int>(1, 8)(random);
    const auto deadline = Clock::now() + milliseconds(byLine ? 30000 : std::uniform_int_distribution<int>(10, 1500)(random));
    child.readUntil(deadline, [&](const std::string& line) {
      follow(line);
      return byLine && follow.botLines >= afterLines;
    });
    child.kill([&](const std::string& line) {
      follow(line);
      return false;
    });
    killedMidRun += child.killedBySignal();

    if (!std::filesystem::exists(save)) {
      // Killed before the game had made its save: fine while there was nothing to keep.
      if (held.unlocked != 0 || follow.botLines > 0) problem(k, "the save file is gone");
      continue;
    }
    const reliability::SaveSnapshot snapshot = reliability::openSave(save);
    ++reopenings;
    if (snapshot.integrity != "ok") problem(k, "integrity check says " + snapshot.integrity);
    for (const std::string& line : snapshot.storeLog) problem(k, "reopening the save: " + line);
    const Held now = heldIn(snapshot, content);
    const autoplay_test::Balances floor = follow.ledger.floor();
    if (now.balances.coins < floor.coins || now.balances.gold < floor.gold || now.balances.energy < floor.energy) {
      problem(k, "the save holds " + autoplay_test::describe(now.balances) + ", the lines leave at least " +
                     autoplay_test::describe(floor));
    }
    const int unlockedFloor = std::max(held.unlocked, follow.ledger.unlockedFloor());
    if (now.unlocked < unlockedFloor) {
      problem(k, "UnlockedLevelNumber " + std::to_string(now.unlocked) + " below " + std::to_string(unlockedFloor));
    }
    for (int id : held.owned)
      if (!now.owned.count(id)) problem(k, "weapon " + std::to_string(id) + " is no longer owned");
    if (follow.purchase && now.balances.coins < follow.purchase->coinsBefore && !now.owned.count(follow.purchase->weapon)) {
      problem(k, "the price of weapon " + std::to_string(follow.purchase->weapon) + " was taken but it is not owned");
    }
    held = now;
  }

  // The last run finishes the campaign on the same save.
  const int missionsLeft = 17 - std::max(1, held.unlocked);
  Follower follow{autoplay_test::Ledger(held.balances, held.unlocked), content, {}, 0};
  ChildGame last(gameArgs(save, kills + 1, missionsLeft), env);
  const int status = last.wait([&](const std::string& line) {
    follow(line);
    return false;
  });
  const reliability::SaveSnapshot final = reliability::openSave(save);
  ++reopenings;
  std::string lastLines;
  for (const std::string& l : last.lines())
    if (l.rfind("Autoplay", 0) == 0) lastLines += l + '\n';
  EXPECT_EQ(status, 0) << lastLines;
  EXPECT_EQ(final.integrity, "ok");
  EXPECT_EQ(final.getInt("UnlockedLevelNumber", 0), 16);
  EXPECT_EQ(heldIn(final, content).balances, follow.ledger.expected());

  for (const std::string& p : problems) ADD_FAILURE() << p;
  EXPECT_EQ(losses, 0);
  std::cout << "Crash safety: " << kills << " kills (" << killedMidRun << " while running), " << reopenings
            << " reopenings, " << losses << " losses; the last run won " << follow.ledger.wins()
            << " missions, peak resident memory " << last.peakKilobytes() / 1024 << " MB\n";
  RecordProperty("kills", kills);
  RecordProperty("reopenings", reopenings);
  RecordProperty("losses", losses);
  RecordProperty("peak_kilobytes", static_cast<int>(last.peakKilobytes()));
}

}  // namespace
