// A disk that stops taking writes (full disk, through the store's test hook, which makes
// SQLite's own file writes fail): the game goes on in memory, the log says so once, and
// nothing saved before is lost.
#include <gtest/gtest.h>

#include <memory>

#include "StoreTestSupport.h"
#include "platform/store/SaveStore.h"

namespace {

using eng::SaveStore;

// Every test starts from three values that reached the file while writes worked, then turns
// failures on with simulateWriteFailure(). What the running store returns shows its memory; what
// reopen() returns shows the file. The two differ while writes fail and agree again after
// recovery.
class SaveStoreWriteFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = std::make_unique<SaveStore>(path_, log_.fn());
    store_->setInt("TotalCoins", 300);
    store_->setString("P_Name", "Hawk");
    store_->setFloat("sensitivity", 0.2f);
  }

  SaveStore& store() { return *store_; }
  std::unique_ptr<SaveStore> reopen() {
    // The first store closes before the second opens the file. Afterwards store_ is null, so
    // store() must not be called again in that test.
    store_.reset();
    return std::make_unique<SaveStore>(path_);
  }

  storetest::TempDir dir_;
  // Initialised from dir_, so it has to stay declared after it.
  std::string path_ = dir_.file("save.db");
  storetest::LogLines log_;
  std::unique_ptr<SaveStore> store_;
};

TEST_F(SaveStoreWriteFailure, GameGoesOnInMemoryAndTheLogSaysSoOnce) {
  store().simulateWriteFailure(true);
  // Switching the failure on changes nothing by itself; the store notices at its next write.
  EXPECT_TRUE(store().onDisk());
  EXPECT_TRUE(log_.lines.empty());

  store().setInt("TotalCoins", 350);
  EXPECT_FALSE(store().onDisk());
  // An ASSERT, because the lines below index lines[0].
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_NE(log_.lines[0].find("memory only"), std::string::npos) << log_.lines[0];
  EXPECT_NE(log_.lines[0].find(path_), std::string::npos) << log_.lines[0];
  EXPECT_NE(log_.lines[0].find("full"), std::string::npos) << log_.lines[0];

  // The loop ends with n = 19, the value expected below. None of these writes, nor the checkpoint,
  // may add a second log line.
  for (int n = 0; n < 20; ++n) store().setInt("KillsStat", n);
  store().setString("Lang", "Polish");
  store().checkpoint();
  EXPECT_EQ(log_.lines.size(), 1u);
  EXPECT_EQ(store().getInt("TotalCoins"), 350);
  EXPECT_EQ(store().getInt("KillsStat"), 19);
  EXPECT_EQ(store().getString("Lang"), "Polish");
}

TEST_F(SaveStoreWriteFailure, WhatWasSavedBeforeTheFailureIsStillInTheFile) {
  store().simulateWriteFailure(true);
  store().setInt("TotalCoins", 999);
  store().setInt("KillsStat", 5);
  // Even the erase stays in memory, so the file keeps 300 and "Hawk" rather than losing them or
  // taking 999 and "Lost".
  store().deleteAll();
  store().setString("P_Name", "Lost");

  auto again = reopen();
  EXPECT_EQ(again->getInt("TotalCoins"), 300);
  EXPECT_EQ(again->getString("P_Name"), "Hawk");
  EXPECT_EQ(again->getFloat("sensitivity"), 0.2f);
  EXPECT_FALSE(again->hasKey("KillsStat"));
  EXPECT_TRUE(again->onDisk());
}

TEST_F(SaveStoreWriteFailure, WhenWritesWorkAgainTheWholeCacheIsSaved) {
  store().simulateWriteFailure(true);
  store().setInt("TotalCoins", 410);
  store().setInt("KillsStat", 12);
  store().simulateWriteFailure(false);
  // Recovery also waits for a write: the store still counts as off the disk although writes would
  // now succeed.
  EXPECT_FALSE(store().onDisk());

  // This one write carries the whole cache with it, so 410 and 12, set during the failure, reach
  // the file along with the 3.
  store().setInt("HshotStat", 3);
  EXPECT_TRUE(store().onDisk());
  ASSERT_EQ(log_.lines.size(), 2u);
  EXPECT_NE(log_.lines[1].find("works again"), std::string::npos) << log_.lines[1];

  auto again = reopen();
  EXPECT_EQ(again->getInt("TotalCoins"), 410);
  EXPECT_EQ(again->getInt("KillsStat"), 12);
  EXPECT_EQ(again->getInt("HshotStat"), 3);
  EXPECT_EQ(again->getString("P_Name"), "Hawk");
}

TEST_F(SaveStoreWriteFailure, AnEraseDuringTheFailureReachesTheFileOnRecovery) {
  store().simulateWriteFailure(true);
  store().deleteAll();
  store().setInt("GM_Equiped", 1);
  store().simulateWriteFailure(false);
  // No value is set after the failure ends; the checkpoint alone is enough to bring the file up to
  // date.
  store().checkpoint();
  EXPECT_TRUE(store().onDisk());

  auto again = reopen();
  // One entry means that the three keys from SetUp are gone from the file too, not just that the
  // new key was added.
  EXPECT_EQ(again->entries().size(), 1u);
  EXPECT_EQ(again->getInt("GM_Equiped"), 1);
  EXPECT_EQ(again->getInt("TotalCoins", 100), 100);
}

TEST_F(SaveStoreWriteFailure, ClosingWhileWritesFailKeepsTheLastSavedFile) {
  store().simulateWriteFailure(true);
  store().setInt("TotalCoins", 1);
  // Closing tries nothing that logs a second time, and the unsaved 1 is dropped.
  store_.reset();
  EXPECT_EQ(log_.lines.size(), 1u);

  // A separate log shows that opening the file after such a close gives no complaint.
  storetest::LogLines log;
  SaveStore again(path_, log.fn());
  EXPECT_EQ(again.getInt("TotalCoins"), 300);
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
