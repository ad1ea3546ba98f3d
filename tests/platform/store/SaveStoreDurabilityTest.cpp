// What survives the game process: a clean quit, being killed, and (after a checkpoint)
// losing the WAL file as a power cut might.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "StoreTestSupport.h"
#include "platform/store/SaveStore.h"

namespace {

using eng::SaveStore;

class SaveStoreDurability : public ::testing::Test {
 protected:
  storetest::TempDir dir_;
  std::string path_ = dir_.file("save.db");
};

TEST_F(SaveStoreDurability, EveryTypeSurvivesCloseAndReopen) {
  {
    SaveStore store(path_);
    store.setInt("TotalCoins", 1250);
    store.setInt("UnlockedLevelNumber", 4);
    store.setFloat("sensitivity", 0.37f);
    store.setString("P_Name", "Viper");
    // A second write to the same key replaces the value, which is why four entries are expected
    // below and not five.
    store.setInt("TotalCoins", 1300);
  }
  SaveStore store(path_);
  // The defaults differ from the stored values, so a lost key cannot pass as a kept one.
  EXPECT_EQ(store.getInt("TotalCoins", 100), 1300);
  EXPECT_EQ(store.getInt("UnlockedLevelNumber"), 4);
  EXPECT_EQ(store.getFloat("sensitivity", 0.11f), 0.37f);
  EXPECT_EQ(store.getString("P_Name", "player-111"), "Viper");
  EXPECT_EQ(store.entries().size(), 4u);
}

TEST_F(SaveStoreDurability, AWriteThatReturnedSurvivesSigkillRightAfterIt) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    // Opened after the fork, because an SQLite connection must not be carried from one process
    // into another.
    SaveStore store(path_);
    for (int coins = 1; coins <= 50; ++coins) store.setInt("TotalCoins", coins);
    store.setString("RewardedVideoFinished", "yes");
    const char done = 'w';
    // The byte is sent after the last set has returned, so the parent's kill cannot come before
    // the writes are done.
    if (write(ready[1], &done, 1) != 1) _exit(2);
    // Waits to be killed, so the store's destructor never runs and cannot tidy up the WAL.
    for (;;) pause();
  }
  // With the parent's write end closed, a child that dies early makes the read below return 0 and
  // not block forever.
  close(ready[1]);
  char done = 0;
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  close(ready[0]);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  // Once the child has been reaped, its file locks are gone and the save can be opened again.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  // The child never closed its store, so its writes are still only in the WAL.
  ASSERT_TRUE(std::filesystem::exists(path_ + "-wal"));

  storetest::LogLines log;
  SaveStore store(path_, log.fn());
  EXPECT_EQ(store.getInt("TotalCoins"), 50);
  EXPECT_EQ(store.getString("RewardedVideoFinished", "no"), "yes");
  EXPECT_TRUE(store.onDisk());
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaveStoreDurability, CheckpointPutsEveryWriteIntoTheDatabaseFileItself) {
  SaveStore store(path_);
  store.setInt("KillsStat", 77);
  store.setString("Lang", "French");
  store.checkpoint();

  // A copy of the main file alone, as if the WAL were lost, still holds the values.
  const std::string copy = dir_.file("copy.db");
  // Copied while the store is still open, so the values got into the main file through
  // checkpoint() and not through closing.
  std::filesystem::copy_file(path_, copy);
  SaveStore fromCopy(copy);
  EXPECT_EQ(fromCopy.getInt("KillsStat"), 77);
  EXPECT_EQ(fromCopy.getString("Lang"), "French");
}

TEST_F(SaveStoreDurability, FoldersOfTheSavePathAreCreated) {
  const std::string nested = dir_.file("a/b/c/save.db");
  {
    SaveStore store(nested);
    EXPECT_TRUE(store.onDisk());
    store.setInt("gdpr", 1);
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(nested));
  EXPECT_EQ(SaveStore(nested).getInt("gdpr"), 1);
}

TEST_F(SaveStoreDurability, MemoryStoreLeavesNoFileBehind) {
  {
    // SQLite's own name for a database in memory, which must not be taken as the name of a file.
    SaveStore store(":memory:");
    store.setInt("TotalCoins", 5);
    store.checkpoint();
    EXPECT_FALSE(store.onDisk());
  }
  EXPECT_FALSE(std::filesystem::exists(":memory:"));
  // Each such store has its own memory, so the 5 set above is gone.
  EXPECT_EQ(SaveStore(":memory:").getInt("TotalCoins", 100), 100);
}

}  // namespace
