// Save files that cannot be used: they are kept aside untouched, the game starts from an
// empty save, and the log says so in one line.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "StoreTestSupport.h"
#include "platform/store/SaveStore.h"

namespace {

using eng::SaveStore;
using storetest::readFile;
using storetest::writeFile;
namespace fs = std::filesystem;

class SaveStoreBadFile : public ::testing::Test {
 protected:
  // A real save with enough values to span many database pages.
  void writeRealSave() {
    // Closing the store on return lets SQLite fold the WAL into the main file, so a test can
    // damage that one file.
    SaveStore store(path_);
    // 400 values of 200 bytes are 80,000 bytes, about 20 pages of 4096, which satisfies the size
    // checks of the tests that cut or scramble the file.
    for (int n = 0; n < 400; ++n) store.setString("key" + std::to_string(n), std::string(200, 'a' + n % 26));
  }

  // Opens the store on the file as it is now and checks that it was kept aside as
  // `aside`, byte for byte, and that the store starts empty and works.
  void expectKeptAside(const std::string& aside) {
    // Taken before the store opens, because opening moves the file away and the first write puts a
    // new one in its place.
    const std::string original = readFile(path_);
    storetest::LogLines log;
    {
      // The inner scope closes this store before the file is opened again below; a second store on
      // a held save would only play from a copy.
      SaveStore store(path_, log.fn());
      EXPECT_TRUE(store.entries().empty());
      EXPECT_TRUE(store.onDisk());
      store.setInt("TotalCoins", 150);
    }
    // A fatal assertion leaves this helper only; the calling test goes on with its own checks.
    ASSERT_TRUE(fs::exists(aside));
    // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
    EXPECT_TRUE(readFile(aside) == original) << aside << " does not hold the original bytes";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path_), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(aside), std::string::npos) << log.lines[0];
    EXPECT_EQ(SaveStore(path_).getInt("TotalCoins"), 150);
  }

  // Declared before path_, whose initializer uses it; members are initialized in the order of
  // declaration.
  storetest::TempDir dir_;
  std::string path_ = dir_.file("save.db");
};

TEST_F(SaveStoreBadFile, GarbageBytesAreKeptAside) {
  std::string garbage;
  // A fixed pattern, the same on every run. It starts with the bytes 0, 138 and 25, so it lacks
  // the text that opens every SQLite file.
  for (int n = 0; n < 5000; ++n) garbage.push_back(static_cast<char>((n * 7919) % 251));
  writeFile(path_, garbage);
  expectKeptAside(path_ + ".broken-1");
}

TEST_F(SaveStoreBadFile, TruncatedDatabaseIsKeptAside) {
  writeRealSave();
  const auto size = fs::file_size(path_);
  ASSERT_GT(size, 40000u);
  // The header page survives, so the file still looks like a database and only the missing pages
  // give it away. A file of 98,304 bytes would be cut to 33,768, which is 8 pages and 1,000 bytes.
  fs::resize_file(path_, size / 3 + 1000);
  expectKeptAside(path_ + ".broken-1");
}

TEST_F(SaveStoreBadFile, DatabaseWithAScrambledPageIsKeptAside) {
  writeRealSave();
  std::string bytes = readFile(path_);
  ASSERT_GT(bytes.size(), 5 * 4096u);
  // Overwrites bytes 16384 to 20479, the fifth page. The header and the file size stay right, so
  // looking at those alone would accept this file.
  for (std::size_t n = 4 * 4096; n < 5 * 4096; ++n) bytes[n] = static_cast<char>(n * 31);
  writeFile(path_, bytes);
  expectKeptAside(path_ + ".broken-1");
}

TEST_F(SaveStoreBadFile, BrokenFileWhoseWalHoldsWritesIsKeptAsideWithItsWalUnplayed) {
  writeRealSave();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // Without this, closing the last connection would copy the WAL into the main file and delete it,
  // leaving nothing to test. The database is already in WAL mode, a setting kept in the file, so
  // the update below goes to the WAL.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE save SET value = 'changed' WHERE key = 'key0'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::string wal = readFile(path_ + "-wal");
  ASSERT_FALSE(wal.empty());

  std::string bytes = readFile(path_);
  // Only the last two pages of the main file are scrambled, after the WAL was written, so the WAL
  // itself is still intact and could be replayed.
  for (std::size_t n = bytes.size() - 2 * 4096; n < bytes.size(); ++n) bytes[n] = static_cast<char>(n * 13);
  writeFile(path_, bytes);
  expectKeptAside(path_ + ".broken-1");
  // expectKeptAside has compared the main file byte for byte, so together the two checks show that
  // neither half of the pair changed.
  EXPECT_TRUE(readFile(path_ + ".broken-1-wal") == wal) << "the WAL was changed or played into the broken file";
}

TEST_F(SaveStoreBadFile, DatabaseOfSomethingElseIsKeptAside) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // A sound database with a table of the right name but other columns: finding a table called save
  // is not enough to accept a file.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE save (name TEXT, score INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  expectKeptAside(path_ + ".broken-1");
}

TEST_F(SaveStoreBadFile, TheFirstFreeBrokenNameIsUsedAndNothingIsReplaced) {
  writeFile(path_ + ".broken-1", "first");
  // A lone WAL is enough to make number 2 taken: a broken file moved to that name would end up
  // beside a WAL that is not its own. With broken-1 present as well, the first free number is 3.
  writeFile(path_ + ".broken-2-wal", "second's wal");
  writeFile(path_, "not a database at all, but long enough to have a header of its own......");
  expectKeptAside(path_ + ".broken-3");
  EXPECT_EQ(readFile(path_ + ".broken-1"), "first");
  EXPECT_EQ(readFile(path_ + ".broken-2-wal"), "second's wal");
  EXPECT_FALSE(fs::exists(path_ + ".broken-2"));
}

TEST_F(SaveStoreBadFile, WalAndShmFilesMoveWithTheBrokenFile) {
  writeFile(path_, std::string(4096, '\x5a'));
  writeFile(path_ + "-wal", "old wal bytes");
  writeFile(path_ + "-shm", "old shm bytes");
  expectKeptAside(path_ + ".broken-1");
  EXPECT_EQ(readFile(path_ + ".broken-1-wal"), "old wal bytes");
  // The shared-memory index holds nothing of its own (SQLite rebuilds it from the WAL),
  // so only its place matters.
  EXPECT_TRUE(fs::exists(path_ + ".broken-1-shm"));
}

TEST_F(SaveStoreBadFile, RowsThatHoldNoValidValueAreSkippedOneLineEach) {
  { SaveStore(path_).setInt("good", 7); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // Every row but the last breaks a rule: outside the 32-bit range, a value that does not match
  // its type, an unknown type, or 1e300, which is beyond a float. The edge row is the lowest valid
  // int and must be kept, while tooSmall is one below it.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO save (key, type, value) VALUES "
                         "('tooBig', 'int', 5000000000), ('tooSmall', 'int', -2147483649),"
                         "('intAsText', 'int', '12'), ('mystery', 'bool', 1),"
                         "('stringAsNumber', 'string', 12), ('floatAsText', 'float', 'abc'),"
                         "('floatTooBig', 'float', 1e300), ('edge', 'int', -2147483648)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  {
    storetest::LogLines log;
    SaveStore store(path_, log.fn());
    EXPECT_EQ(store.getInt("good"), 7);
    EXPECT_EQ(store.getInt("edge"), -2147483647 - 1);
    const char* skipped[] = {"tooBig", "tooSmall", "intAsText", "mystery", "stringAsNumber", "floatAsText",
                             "floatTooBig"};
    ASSERT_EQ(log.lines.size(), std::size(skipped));
    for (const char* key : skipped) {
      EXPECT_FALSE(store.hasKey(key)) << key;
      // The search includes the quotes, so it matches a whole key and not a part of a longer word.
      EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                              [&](const std::string& line) { return line.find('"' + std::string(key) + '"') != std::string::npos; }),
                1)
          << key;
    }
    // Only good and edge are left.
    EXPECT_EQ(store.entries().size(), 2u);
    // Bad rows do not condemn the file: it stays in use, unlike a damaged one.
    EXPECT_FALSE(fs::exists(path_ + ".broken-1"));

    // Writing a skipped key has to replace the bad row still in the file, which the reopened store
    // below confirms.
    store.setInt("tooBig", 3);
  }
  EXPECT_EQ(SaveStore(path_).getInt("tooBig"), 3);
}

// Where no file can be made, the game still runs and keeps its progress in memory.
class SaveStoreNoFile : public SaveStoreBadFile {
 protected:
  // Expects one log line from opening the store. The writes, the checkpoint and the erase that
  // follow must work on the values in memory and log nothing more, which the last check covers.
  void expectMemoryOnly(const std::string& path) {
    storetest::LogLines log;
    SaveStore store(path, log.fn());
    EXPECT_FALSE(store.onDisk());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("memory only"), std::string::npos) << log.lines[0];
    store.setInt("TotalCoins", 120);
    store.setString("P_Name", "Ghost");
    store.checkpoint();
    EXPECT_EQ(store.getInt("TotalCoins"), 120);
    EXPECT_EQ(store.getString("P_Name"), "Ghost");
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("TotalCoins"));
    EXPECT_EQ(log.lines.size(), 1u);
  }
};

TEST_F(SaveStoreNoFile, FolderThatCannotBeCreated) {
  // A plain file stands where the path needs a folder, so creating the folders fails, even for the
  // superuser.
  writeFile(dir_.file("plainfile"), "x");
  expectMemoryOnly(dir_.file("plainfile/commando/save.db"));
}

TEST_F(SaveStoreNoFile, SavePathThatIsAFolder) {
  fs::create_directory(path_);
  expectMemoryOnly(path_);
  EXPECT_TRUE(fs::is_directory(path_));
  // A folder at the save path is left where it is and not moved aside like a broken file.
  EXPECT_FALSE(fs::exists(path_ + ".broken-1"));
}

TEST_F(SaveStoreNoFile, FolderWithoutWritePermission) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const fs::path locked = dir_.path() / "locked";
  fs::create_directory(locked);
  // The folder can be listed and entered, but no file can be created in it.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  expectMemoryOnly((locked / "save.db").string());
}

TEST_F(SaveStoreNoFile, ReadOnlySaveFileIsReadAndNotChanged) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  {
    SaveStore store(path_);
    store.setInt("TotalCoins", 640);
  }
  // Only the file is locked; its folder still allows renaming. The store must therefore choose to
  // leave a readable save in place.
  fs::permissions(path_, fs::perms::owner_read);
  const std::string before = readFile(path_);
  storetest::LogLines log;
  {
    SaveStore store(path_, log.fn());
    EXPECT_EQ(store.getInt("TotalCoins"), 640);
    EXPECT_FALSE(store.onDisk());
    store.setInt("TotalCoins", 700);
    EXPECT_EQ(store.getInt("TotalCoins"), 700);
  }
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(readFile(path_), before);
}

}  // namespace

namespace {

// Save paths that are not files: refused with one line, and nothing is created anywhere.
TEST_F(SaveStoreNoFile, PathsThatAreNotRegularFilesAreRefusedAndNothingIsCreated) {
  const std::string toDevice = dir_.file("device.db");
  // Reading /dev/zero never reaches an end, and opening a pipe for reading waits for a writer, so
  // a store that handled these paths like files could hang here.
  fs::create_symlink("/dev/zero", toDevice);
  const std::string pipe = dir_.file("pipe.db");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string toNothing = dir_.file("nothing.db");
  // The link points into a folder that does not exist. Creating that folder for it would show up
  // as "missing" in the listing below.
  fs::create_symlink(dir_.file("missing/save.db"), toNothing);
  for (const std::string& path : {toDevice, pipe, toNothing}) {
    SCOPED_TRACE(path);
    expectMemoryOnly(path);
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_.path())) names.push_back(entry.path().filename().string());
  // Directory iteration has no defined order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"device.db", "nothing.db", "pipe.db"}));
  // SQLite follows links and puts its side files next to the real file, so those of device.db
  // would appear in /dev.
  EXPECT_FALSE(fs::exists("/dev/zero-journal"));
  EXPECT_FALSE(fs::exists("/dev/zero-wal"));
}

// A save another game or program holds: never moved aside nor written, read through a
// copy, and the game plays on in memory.
class SaveStoreInUse : public SaveStoreBadFile {
 protected:
  void SetUp() override {
    // Closed again when SetUp returns, so nothing holds the save until the test itself does.
    SaveStore store(path_);
    store.setInt("TotalCoins", 4321);
    store.setInt("UnlockedLevelNumber", 6);
  }

  // Opens a store while the file is held and plays a little on it.
  void playWhileHeld(storetest::LogLines& log) {
    SaveStore store(path_, log.fn());
    EXPECT_EQ(store.getInt("TotalCoins"), 4321);
    EXPECT_EQ(store.getInt("UnlockedLevelNumber"), 6);
    EXPECT_FALSE(store.onDisk());
    // Stays in this store's memory: the tests later find 4321 in the file and not 1.
    store.setInt("TotalCoins", 1);
    store.checkpoint();
    EXPECT_EQ(store.getInt("TotalCoins"), 1);
  }

  // Call this only after the holder has let go, since it expects a new store to get the file for
  // itself.
  void expectUntouched(const std::string& before) {
    EXPECT_EQ(readFile(path_), before);
    EXPECT_FALSE(fs::exists(path_ + ".broken-1"));
    SaveStore store(path_);
    EXPECT_TRUE(store.onDisk());
    EXPECT_EQ(store.getInt("TotalCoins"), 4321);
  }
};

TEST_F(SaveStoreInUse, ALockHeldByAnotherConnectionIsWaitedForThenTheFileIsReadThroughACopy) {
  const std::string before = readFile(path_);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  // BEGIN alone takes no lock; the SELECT starts the read that then holds the file until COMMIT.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT count(*) FROM save;", nullptr, nullptr, nullptr), SQLITE_OK);
  storetest::LogLines log;
  playWhileHeld(log);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("in use"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("memory only"), std::string::npos) << log.lines[0];
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  expectUntouched(before);
}

TEST_F(SaveStoreInUse, ASecondStoreOnTheSameSaveSeesTheFirstOnesWritesAndWritesNothing) {
  auto first = std::make_unique<SaveStore>(path_);
  first->setInt("TotalCoins", 4321);
  storetest::LogLines log;
  playWhileHeld(log);
  EXPECT_EQ(log.lines.size(), 1u);
  // The second store has come and gone by now, and the first must still be able to write to the
  // file.
  first->setInt("KillsStat", 9);
  EXPECT_TRUE(first->onDisk());
  first.reset();
  SaveStore reopened(path_);
  EXPECT_EQ(reopened.getInt("TotalCoins"), 4321);
  EXPECT_EQ(reopened.getInt("KillsStat"), 9);
}

}  // namespace
