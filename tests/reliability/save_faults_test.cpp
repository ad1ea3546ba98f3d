// The save under hostile conditions, through the real executable: a disk too full to
// take a byte at start, a lock held by another program, a read-only file system, and
// two games started together on a new save. In every case the player's save is read,
// kept where it is, never moved aside, and the game says once what it does.
//
// The full disk and the read-only file system are real ones, mounted in a mount
// namespace of their own (unshare -m); where that is not allowed (no root, a container
// without the capability) those two tests skip and say so. Permissions alone would not
// do: the tests run as root in CI, and root writes through them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <iostream>
#include <iterator>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "reliability/ChildGame.h"
#include "reliability/SaveFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using reliability::ChildGame;

class SaveFaults : public ::testing::Test {
 protected:
  std::string file(const std::string& name) const { return dir_.file(name); }

  // A save with progress: 4321 coins and six missions open.
  std::string savedGame(const std::string& name) {
    const std::string save = file(name);
    fs::create_directories(fs::path(save).parent_path());
    EXPECT_EQ(run({COMMANDO_BINARY, "--headless", "--save", save, "--script",
                   script("setup", "set TotalCoins int 4321\nset UnlockedLevelNumber int 6\nquit\n")})
                  .status,
              0);
    return save;
  }

  std::string script(const std::string& name, const std::string& text) {
    const std::string path = file(name + ".script");
    std::ofstream(path) << text;
    return path;
  }

  struct Run {
    int status = -1;
    std::string out;
    int count(const std::string& text) const {
      int n = 0;
      for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
      return n;
    }
  };
  Run run(const std::vector<std::string>& args) {
    ChildGame child(args, {"XDG_STATE_HOME=" + file("state")});
    Run r;
    r.status = child.wait();
    for (const std::string& line : child.lines()) r.out += line + '\n';
    return r;
  }

  // Runs `commands` in a shell of a mount namespace of its own, so that what it mounts
  // is gone when it ends.
  Run inMountNamespace(const std::string& commands) {
    return run({"/bin/sh", "-c", "exec unshare -m /bin/sh -ec \"$0\"", commands});
  }

  bool canMount() {
    fs::create_directories(file("probe"));
    return inMountNamespace("mount -t tmpfs -o size=64k tmpfs " + file("probe")).status == 0;
  }

  // What the game finds in the save and does with it: it reads the progress, plays, and
  // changes it in memory.
  std::string playOnTheSave() {
    return script("play",
                  "frames 3\nexpect-save TotalCoins 4321\nexpect-save UnlockedLevelNumber 6\n"
                  "set TotalCoins int 1\nframes 2\nexpect-save TotalCoins 1\n");
  }

  void expectUntouched(const std::string& save, const std::string& before) {
    EXPECT_EQ(bytesOf(save), before) << "the save was changed";
    EXPECT_FALSE(fs::exists(save + ".broken-1")) << "the save was moved aside";
    const reliability::SaveSnapshot after = reliability::openSave(save);
    EXPECT_EQ(after.integrity, "ok");
    EXPECT_TRUE(after.storeLog.empty());
    EXPECT_EQ(after.getInt("TotalCoins", 0), 4321);
  }

  static std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  testsupport::TempDir dir_{"commando-save-faults"};
};

TEST_F(SaveFaults, ADiskTooFullForAnyWriteAtStartKeepsTheSaveAndPlaysFromIt) {
  if (!canMount()) GTEST_SKIP() << "cannot mount a small file system here (needs root and mount namespaces)";
  const std::string save = savedGame("save.db");
  const std::string before = bytesOf(save);
  fs::create_directories(file("full"));
  fs::create_directories(file("after"));
  // The save is copied onto a 256 KB file system, which is then filled to the last byte;
  // after the game, what the file system holds is copied out.
  const Run r = inMountNamespace("mount -t tmpfs -o size=256k tmpfs " + file("full") + "\ncp " + save + " " +
                                 file("full") + "/\ndd if=/dev/zero of=" + file("full") +
                                 "/filler bs=4k 2>/dev/null || true\nset +e\n" + COMMANDO_BINARY +
                                 " --headless --save " + file("full") + "/save.db --script " + playOnTheSave() +
                                 "\nstatus=$?\ncp -a " + file("full") + "/. " + file("after") + "/\nexit $status");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.count("save store:"), 1) << r.out;
  EXPECT_EQ(r.count("memory only"), 1) << r.out;
  EXPECT_EQ(r.count("moved it"), 0) << r.out;
  expectUntouched(file("after/save.db"), before);
}

TEST_F(SaveFaults, ALockHeldByAnotherProgramKeepsTheSaveAndPlaysFromACopy) {
  const std::string save = savedGame("save.db");
  const std::string before = bytesOf(save);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(save.c_str(), &other), SQLITE_OK);
  // The other program keeps the whole file to itself, as a game of its own would.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; SELECT count(*) FROM save;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  const Run r = run({COMMANDO_BINARY, "--headless", "--save", save, "--script", playOnTheSave()});
  sqlite3_close(other);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.count("save store:"), 1) << r.out;
  EXPECT_EQ(r.count("is in use by another game or program"), 1) << r.out;
  expectUntouched(save, before);
}

TEST_F(SaveFaults, AReadOnlySaveInAReadOnlyFileSystemIsReadAndPlayedInMemory) {
  if (!canMount()) GTEST_SKIP() << "cannot mount a read-only file system here (needs root and mount namespaces)";
  const std::string save = savedGame("ro/save.db");
  const std::string before = bytesOf(save);
  const Run r = inMountNamespace("mount --bind -o ro " + file("ro") + " " + file("ro") + "\n" + COMMANDO_BINARY +
                                 " --headless --save " + save + " --script " + playOnTheSave());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.count("save store:"), 1) << r.out;
  EXPECT_EQ(r.count("is read-only; playing from what it holds"), 1) << r.out;
  expectUntouched(save, before);
}

// Each round starts two games at the same moment on a save that does not exist yet.
// Whichever opens it first owns it; the other waits for it or says that it is in use,
// and the save is a sound one with the owner's progress.
TEST_F(SaveFaults, TwoGamesStartedTogetherOnANewSaveNeverDamageIt) {
  constexpr int kRounds = 20;
  int waited = 0, inUse = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::string save = file("new-" + std::to_string(round) + ".db");
    std::vector<std::unique_ptr<ChildGame>> games;
    for (int g = 1; g <= 2; ++g) {
      games.push_back(std::make_unique<ChildGame>(
          std::vector<std::string>{COMMANDO_BINARY, "--headless", "--save", save, "--script",
                                   script("game" + std::to_string(g), "set TotalCoins int " + std::to_string(g) +
                                                                          "\nframes 30\nexpect-save TotalCoins " +
                                                                          std::to_string(g) + "\n")},
          std::vector<std::string>{"XDG_STATE_HOME=" + file("state")}));
    }
    int saying = 0;
    for (auto& game : games) {
      EXPECT_EQ(game->wait(), 0);
      for (const std::string& line : game->lines()) {
        EXPECT_EQ(line.find("another object named save"), std::string::npos) << line;
        EXPECT_EQ(line.find("moved it"), std::string::npos) << line;
        saying += line.find("is in use by another game") != std::string::npos;
      }
    }
    EXPECT_LE(saying, 1);
    inUse += saying;
    waited += saying == 0;
    const reliability::SaveSnapshot after = reliability::openSave(save);
    EXPECT_EQ(after.integrity, "ok");
    EXPECT_TRUE(after.storeLog.empty());
    const int coins = after.getInt("TotalCoins", 0);
    EXPECT_TRUE(coins == 1 || coins == 2) << coins;
  }
  std::cout << "Two games at once, " << kRounds << " rounds: the second waited " << waited << " times and found the save in use "
            << inUse << " times\n";
}

}  // namespace
