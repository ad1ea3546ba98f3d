// The bot's lines as a reader outside the game sees them: read back exactly
// as printed (and nothing else taken for one), and the executable's
// --autoplay printing them one per line with its exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "runner/Autoplay.h"

namespace {

using runner::AutoplayLine;

TEST(AutoplayLines, AMissionLineReadsBackFieldByField) {
  // No two numbers in this line are equal, so a reader that swapped two fields would fail on both.
  const auto line = runner::readAutoplayLine(
      "Autoplay mission 12 won: kills 11, head shots 3; paid 580 coins and 5 gold; coins 2160, gold 25, energy 10; "
      "20.27 game seconds, 1216 frames; fired at 41 times, hit 9 times, health lost 52, medkits 1, cover 2");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->kind, AutoplayLine::Kind::Mission);
  const runner::Autoplay::Attempt& a = line->attempt;
  EXPECT_EQ(a.mission, 12);
  EXPECT_EQ(a.result, runner::Autoplay::Result::Won);
  EXPECT_EQ(a.kills, 11);
  EXPECT_EQ(a.headShots, 3);
  EXPECT_EQ(a.paidCoins, 580);
  EXPECT_EQ(a.paidGold, 5);
  // The balances after the mission sit on the line itself, apart from the attempt's payouts; a
  // spending line uses the same three fields for the amounts spent.
  EXPECT_EQ(line->coins, 2160);
  EXPECT_EQ(line->gold, 25);
  EXPECT_EQ(line->energy, 10);
  EXPECT_DOUBLE_EQ(a.gameSeconds, 20.27);
  EXPECT_EQ(a.frames, 1216u);
  EXPECT_EQ(a.shotsAt, 41);
  EXPECT_EQ(a.hitsTaken, 9);
  EXPECT_EQ(a.healthLost, 52);
  EXPECT_EQ(a.medkits, 1);
  EXPECT_EQ(a.cover, 2);
}

TEST(AutoplayLines, ASpendingLineNamesWhatWasBought) {
  const auto line = runner::readAutoplayLine("Autoplay spends 2600 coins, 19 gold and 0 energy on AK Rifle");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->kind, AutoplayLine::Kind::Spending);
  EXPECT_EQ(line->coins, 2600);
  EXPECT_EQ(line->gold, 19);
  EXPECT_EQ(line->energy, 0);
  EXPECT_EQ(line->what, "AK Rifle");
}

TEST(AutoplayLines, OtherLinesAreNotTakenForTheBots) {
  // Near misses: "drawn" is no known result, and the text ending in "and more" shows that the
  // whole line has to match, not just its beginning.
  for (const char* text : {
           "Autoplay: seed 1, 16 missions to win",
           "Autoplay summary: won 16 of 16 missions in 16 attempts (0 lost, 0 abandoned); kills 119",
           "Autoplay mission 3 drawn: kills 1, head shots 0; paid 0 coins and 0 gold; coins 1, gold 1, energy 1; 1.00 "
           "game seconds, 60 frames",
           "Autoplay mission 3 won: kills 7, head shots 0; paid 350 coins and 5 gold; coins 1000",  // cut short
           "Autoplay mission 3 won: kills 7, head shots 0; paid 350 coins and 5 gold; coins 1000, gold 10, energy 55; "
           "14.82 game seconds, 889 frames; fired at 3 times, hit 1 times, health lost 6, medkits 0, cover 0 and more",
           "Autoplay mission 3 won: kills 7, head shots 0; paid 350 coins and 5 gold; coins 1000, gold 10, energy 55; "
           "14.82 game seconds, 889 frames",  // without what the fight did
           "Unlocked Check",
           "",
       }) {
    EXPECT_FALSE(runner::readAutoplayLine(text)) << text;
  }
}

// `status` stays -1 when the pipe cannot be opened or the command does not exit normally, so
// neither case passes for one of the exit codes 0, 1 and 2 tested below.
struct Ran {
  int status = -1;
  std::string output;
};

// Runs the executable through the shell, which is why `arguments` may hold a redirection such as
// "< /dev/null". Standard error is merged into the pipe, so refusals land in `output` too.
Ran commando(const std::string& arguments) {
  Ran r;
  const std::string command = std::string(COMMANDO_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  // Read to the end before pclose, because a child still writing to a closed pipe would be ended
  // by SIGPIPE. fread adds no terminator, so exactly `n` bytes are appended.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
  const int status = ::pclose(pipe);
  // pclose returns a wait status, not the exit code, and WEXITSTATUS means something only after
  // WIFEXITED holds.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(AutoplayCommandLine, PlaysTheMissionsAskedForAndEndsWithASummary) {
  const Ran r = commando("--headless --autoplay --missions 1 --seed 1 --save :memory:");
  EXPECT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  std::string first, line, last;
  // Taken before the loop, so the seed line must be the very first output, ahead of any game log.
  std::getline(in, first);
  int missions = 0;
  while (std::getline(in, line)) {
    // Log lines are skipped, so `last` ends as the bot's final line even if the game logs after
    // it.
    if (line.rfind("Autoplay", 0) != 0) continue;
    last = line;
    if (const auto read = runner::readAutoplayLine(line); read && read->kind == AutoplayLine::Kind::Mission) ++missions;
  }
  EXPECT_EQ(first, "Autoplay: seed 1, 1 mission to win");
  EXPECT_EQ(missions, 1);
  EXPECT_EQ(last.rfind("Autoplay summary: won 1 of 1 missions in 1 attempts", 0), 0u) << last;
  EXPECT_NE(r.output.find("\nUnlocked Check\n"), std::string::npos) << "the game's own log goes to the same output";
}

// Without --missions the goal is 16, as the summary shows; falling short of it exits with 1, while
// refused arguments exit with 2.
TEST(AutoplayCommandLine, AFrameLimitEndsTheRunAsNotDone) {
  const Ran r = commando("--headless --autoplay --frames 100 --seed 1 --save :memory:");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Autoplay stops at the frame limit of 100\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Autoplay summary: won 0 of 16 missions"), std::string::npos) << r.output;
}

TEST(AutoplayCommandLine, AScriptAndTheBotTogetherAreRefused) {
  // The empty input means that a program wrongly reading the script would meet its end at once
  // instead of hanging the test. Comparing the whole output shows that nothing else was printed.
  const Ran r = commando("--headless --autoplay --script - --save :memory: < /dev/null");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.output, "commando: --autoplay and --script cannot be used together; see --help\n");
}

}  // namespace
