// A disk that stops taking writes in the middle of a campaign: the game goes
// on in memory (the bot keeps winning), the store says so once, and the file
// keeps exactly what had been saved before; when writes work again the file
// catches up with everything. The failure comes through the game's test
// hook COMMANDO_TEST_FAIL_WRITES_AFTER_FRAMES (a full disk as the store sees
// it), since a read-only folder does not stop a test run as root.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "reliability/AutoplayLedger.h"
#include "reliability/ChildGame.h"
#include "reliability/SaveFile.h"
#include "runner/Autoplay.h"
#include "support/TempDir.h"

namespace {

using reliability::ChildGame;

using testsupport::TempDir;

struct Outcome {
  int status = -1;
  std::vector<std::string> lines;
  autoplay_test::Ledger ledger;
  int failures = 0;    // the store's "failed" lines
  int recoveries = 0;  // its "works again" lines
  unsigned long long frames = 0;  // all frames of the run, from the summary
  int unlocked = 0;               // in memory at the end, from the summary
};

Outcome play(const TempDir& dir, const std::string& save, int missions, const std::vector<std::string>& env = {}) {
  std::vector<std::string> all = env;
  all.push_back("XDG_STATE_HOME=" + dir.file("state"));
  ChildGame child({COMMANDO_BINARY, "--headless", "--autoplay", "--seed", "1", "--missions", std::to_string(missions),
                   "--save", save},
                  all);
  Outcome out;
  out.status = child.wait([&](const std::string& line) {
    if (line.rfind("save store: writing", 0) == 0) {
      out.failures += line.find(" failed (") != std::string::npos;
      out.recoveries += line.find(" works again") != std::string::npos;
    }
    if (const auto parsed = runner::readAutoplayLine(line)) out.ledger.follow(*parsed);
    const std::size_t at = line.find("; unlocked ");
    if (line.rfind("Autoplay summary:", 0) == 0 && at != std::string::npos) {
      std::sscanf(line.c_str() + at, "; unlocked %d; %*f game seconds, %llu frames", &out.unlocked, &out.frames);
    }
    return false;
  });
  out.lines = child.lines();
  return out;
}

std::string all(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + '\n';
  return text;
}

// How many frames the first mission takes to be won and paid for from an empty save.
unsigned long long framesOfFirstMission(const TempDir& dir) {
  const Outcome first = play(dir, dir.file("first.db"), 1);
  EXPECT_EQ(first.status, 0) << all(first.lines);
  EXPECT_GT(first.frames, 0u);
  return first.frames;
}

TEST(DiskFailure, WritesFailingMidCampaignTheGameGoesOnInMemorySaysSoOnceAndKeepsWhatWasSaved) {
  TempDir dir("commando-disk-full");
  const unsigned long long after = framesOfFirstMission(dir);
  const reliability::SaveSnapshot before = reliability::openSave(dir.file("first.db"));

  const std::string save = dir.file("save.db");
  const Outcome failing = play(dir, save, 3, {"COMMANDO_TEST_FAIL_WRITES_AFTER_FRAMES=" + std::to_string(after)});
  EXPECT_EQ(failing.status, 0) << all(failing.lines);
  EXPECT_EQ(failing.ledger.wins(), 3);
  EXPECT_EQ(failing.unlocked, 4) << "the game went on in memory";
  EXPECT_EQ(failing.failures, 1) << "the failure is told once:\n" << all(failing.lines);
  EXPECT_EQ(failing.recoveries, 0);

  // The file holds what was saved up to the failure: what the one-mission run left, and
  // at most the routing flag written by the press that followed in the same frame.
  const reliability::SaveSnapshot kept = reliability::openSave(save);
  EXPECT_EQ(kept.integrity, "ok");
  EXPECT_TRUE(kept.storeLog.empty());
  for (const auto& [key, entry] : before.entries) {
    const auto it = kept.entries.find(key);
    ASSERT_NE(it, kept.entries.end()) << key;
    EXPECT_EQ(it->second.kind, entry.kind) << key;
    EXPECT_EQ(it->second.i, entry.i) << key;
    EXPECT_EQ(it->second.f, entry.f) << key;
    EXPECT_EQ(it->second.s, entry.s) << key;
  }
  for (const auto& [key, entry] : kept.entries) {
    if (!before.entries.count(key)) {
      EXPECT_EQ(key, "LoadMissions") << "only the routing flag may be new";
    }
  }
  EXPECT_EQ(kept.getInt("UnlockedLevelNumber", 0), 2);

  // The next start carries on from mission 2 on that file.
  const Outcome next = play(dir, save, 1);
  EXPECT_EQ(next.status, 0) << all(next.lines);
  ASSERT_FALSE(next.lines.empty());
  bool playedTwo = false;
  for (const std::string& l : next.lines) playedTwo |= l.rfind("Autoplay mission 2 won", 0) == 0;
  EXPECT_TRUE(playedTwo) << all(next.lines);
}

TEST(DiskFailure, WhenWritesWorkAgainTheFileCatchesUpWithEverything) {
  TempDir dir("commando-disk-back");
  const unsigned long long after = framesOfFirstMission(dir);
  const std::string save = dir.file("save.db");
  // Ten seconds of failing writes while mission 2 starts, then the disk is back.
  const Outcome run = play(dir, save, 3,
                           {"COMMANDO_TEST_FAIL_WRITES_AFTER_FRAMES=" + std::to_string(after),
                            "COMMANDO_TEST_FAIL_WRITES_FOR_FRAMES=600"});
  EXPECT_EQ(run.status, 0) << all(run.lines);
  EXPECT_EQ(run.failures, 1) << all(run.lines);
  EXPECT_EQ(run.recoveries, 1) << all(run.lines);
  const reliability::SaveSnapshot saved = reliability::openSave(save);
  EXPECT_EQ(saved.integrity, "ok");
  EXPECT_EQ(saved.getInt("UnlockedLevelNumber", 0), 4);
  const autoplay_test::Balances balances{saved.getInt("TotalCoins", -1), saved.getInt("TotalGold", -1),
                                         saved.getInt("TotalEnergy", -1)};
  EXPECT_EQ(balances, run.ledger.expected()) << autoplay_test::describe(balances);
}

}  // namespace
