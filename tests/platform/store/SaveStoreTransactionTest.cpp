// Transactions: the writes of one player action reach the cache and the file together or
// not at all, whatever happens in the middle (a kill at any disk write, an exception, a
// full disk), and opening one inside another is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "StoreTestSupport.h"
#include "platform/store/SaveStore.h"

namespace {

using eng::SaveStore;

class SaveStoreTransaction : public ::testing::Test {
 protected:
  void SetUp() override { freshSave(); }

  // Coins enough for weapon 3, which is not owned yet.
  void freshSave() {
    for (const char* suffix : {"", "-wal", "-journal"}) std::filesystem::remove(path_ + suffix);
    SaveStore store(path_);
    store.setInt("TotalCoins", 5000);
    store.setInt("WPrice3", 4500);
  }

  // The purchase of weapon 3: pay, mark it owned, equip it.
  static void buy(SaveStore& store) {
    store.transaction([&] {
      store.setInt("TotalCoins", store.getInt("TotalCoins") - 4500);
      store.setInt("WPrice3", 0);
      store.setInt("Equiped", 3);
    });
  }

  // Whole: paid and owned. None: the save as before.
  static bool whole(const SaveStore& s) {
    return s.getInt("TotalCoins") == 500 && s.getInt("WPrice3", -1) == 0 && s.getInt("Equiped", -1) == 3;
  }
  static bool none(const SaveStore& s) {
    return s.getInt("TotalCoins") == 5000 && s.getInt("WPrice3", -1) == 4500 && !s.hasKey("Equiped");
  }

  storetest::TempDir dir_;
  std::string path_ = dir_.file("save.db");
};

TEST_F(SaveStoreTransaction, ReadsInsideSeeItsWritesAndEverythingLandsTogether) {
  {
    SaveStore store(path_);
    store.transaction([&] {
      store.setInt("TotalCoins", 500);
      EXPECT_EQ(store.getInt("TotalCoins"), 500);
      EXPECT_TRUE(store.inTransaction());
      store.setString("P_Name", "Hawk");
      ASSERT_EQ(store.entries().size(), 3u);
      EXPECT_EQ(store.entry("P_Name")->s, "Hawk");
    });
    EXPECT_FALSE(store.inTransaction());
    EXPECT_EQ(store.getInt("TotalCoins"), 500);
  }
  SaveStore reopened(path_);
  EXPECT_EQ(reopened.getInt("TotalCoins"), 500);
  EXPECT_EQ(reopened.getString("P_Name"), "Hawk");
}

// A kill before each disk write in turn, from the first write of the purchase until the
// purchase completes: every reopened save holds the whole purchase or none of it.
TEST_F(SaveStoreTransaction, AKillAtAnyDiskWriteLeavesTheWholeActionOrNone) {
  int kills = 0, nones = 0;
  for (std::uint64_t n = 1;; ++n) {
    freshSave();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      {
        SaveStore store(path_);
        SaveStore::simulateCrashAtWrite(n);
        buy(store);
        SaveStore::simulateCrashAtWrite(0);
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const SaveStore store(path_);
    nones += none(store);
    ASSERT_TRUE(whole(store) || none(store)) << "kill before write " << n << ": coins " << store.getInt("TotalCoins");
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
      EXPECT_TRUE(whole(store));
      break;
    }
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    ++kills;
  }
  EXPECT_GE(kills, 2) << "the purchase should take more than one disk write";
  EXPECT_GE(nones, kills - 1);
}

TEST_F(SaveStoreTransaction, AnExceptionInsideDropsEveryWriteOfIt) {
  {
    SaveStore store(path_);
    EXPECT_THROW(store.transaction([&] {
      store.setInt("TotalCoins", 500);
      store.setInt("WPrice3", 0);
      throw std::runtime_error("the button vanished");
    }),
                 std::runtime_error);
    EXPECT_TRUE(none(store));
    EXPECT_FALSE(store.inTransaction());
    buy(store);
    EXPECT_TRUE(whole(store));
  }
  EXPECT_TRUE(whole(SaveStore(path_)));
}

TEST_F(SaveStoreTransaction, ATransactionInsideAnotherThrowsAndNeitherIsKept) {
  {
    SaveStore store(path_);
    EXPECT_THROW(store.transaction([&] {
      store.setInt("TotalCoins", 500);
      buy(store);
    }),
                 SaveStore::NestedTransaction);
    EXPECT_TRUE(none(store));
    buy(store);
  }
  EXPECT_TRUE(whole(SaveStore(path_)));
}

TEST_F(SaveStoreTransaction, OnAFailingDiskTheActionIsKeptInMemoryWholeAndSavedWholeLater) {
  storetest::LogLines log;
  {
    SaveStore store(path_, log.fn());
    store.simulateWriteFailure(true);
    buy(store);
    EXPECT_TRUE(whole(store));
    EXPECT_FALSE(store.onDisk());
    ASSERT_EQ(log.lines.size(), 1u);
  }
  EXPECT_TRUE(none(SaveStore(path_)));
  {
    SaveStore store(path_);
    store.simulateWriteFailure(true);
    buy(store);
    store.simulateWriteFailure(false);
    store.checkpoint();
    EXPECT_TRUE(store.onDisk());
  }
  EXPECT_TRUE(whole(SaveStore(path_)));
}

TEST_F(SaveStoreTransaction, AnEraseInsideClearsTheSaveOnlyWhenItCommits) {
  {
    SaveStore store(path_);
    store.transaction([&] {
      store.deleteAll();
      EXPECT_FALSE(store.hasKey("TotalCoins"));
      EXPECT_TRUE(store.entries().empty());
      store.setInt("gdpr", 1);
      EXPECT_EQ(store.entries().size(), 1u);
    });
    EXPECT_EQ(store.entries().size(), 1u);
  }
  SaveStore reopened(path_);
  ASSERT_EQ(reopened.entries().size(), 1u);
  EXPECT_EQ(reopened.getInt("gdpr"), 1);
}

}  // namespace
