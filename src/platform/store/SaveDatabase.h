#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/SaveBackend.h"
#include "platform/store/SaveCache.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The SQLite file behind the desktop's save store: one table of (key, type, value) rows in WAL mode,
// with its statements prepared once and kept for the life of the connection. The
// connection holds the file's lock from the moment it is opened until it is closed
// (SQLite's exclusive locking mode), so one game at a time owns a save, and the WAL
// index lives in memory instead of in a "-shm" file beside the save. It reports failures
// by return value and lastError(); deciding what to do about them is the store's job.
class SaveDatabase : public SaveBackend {
 public:
  // A key that was found in the file but not taken into the cache, and why.
  struct Skipped {
    std::string key;
    std::string reason;
  };

  // Why a file could not be opened, which decides what the store may do with it.
  enum class Problem {
    None,
    // Not a database, a failed integrity check, or a save table that is not ours.
    Damaged,
    // Another game or program holds a lock on it.
    InUse,
    // Anything else: no room, no permission, a read-only medium, an I/O error.
    Unavailable,
  };
  struct Opened {
    std::unique_ptr<SaveDatabase> db;
    Problem problem = Problem::None;
    std::string error;
  };

  // Opens or creates the file at `path` and checks it: it must be a database that passes
  // SQLite's integrity check and holds (or can be given) the save table. Nothing in the
  // file is changed before these checks pass; creating the table runs in one transaction
  // under the file's lock, so two games starting together cannot both create it. A lock
  // held by another connection is waited for up to a couple of seconds.
  static Opened open(const std::string& path);

  // Reads the save at `path` without opening it in place: the file and its WAL or journal
  // are copied to a private temporary folder, read there and removed. For a file that
  // cannot be opened where it is (a read-only medium, another game's lock). Returns the
  // problem found, None when `cache` holds the copy's values.
  static Problem readCopy(const std::string& path, SaveCache& cache, std::vector<Skipped>& skipped,
                          std::string& error);

  SaveDatabase(const SaveDatabase&) = delete;
  SaveDatabase& operator=(const SaveDatabase&) = delete;
  ~SaveDatabase() override;

  // The journal mode the file runs in: "wal", unless the file system could not provide it.
  const std::string& journalMode() const { return journalMode_; }

  // Reads every row into `cache`; rows that hold no valid value go to `skipped`.
  bool load(SaveCache& cache, std::vector<Skipped>& skipped);

  // Each write below commits before it returns.
  bool put(std::string_view key, const SaveValue& value) override;
  // Writes `values` (after removing every row first when `clearFirst`) in one transaction:
  // all of them reach the file, or none.
  bool putAll(const SaveCache& values, bool clearFirst) override;
  // Copies the WAL into the database file and syncs it.
  bool checkpoint() override;

  void setWritesFail(bool fail) override;
  const std::string& lastError() const override { return lastError_; }

 private:
  explicit SaveDatabase(sqlite3* db) : db_(db) {}
  Problem checkAndPrepare(std::string& error);
  bool prepareStatements();
  bool prepare(const char* sql, sqlite3_stmt*& statement);
  bool run(sqlite3_stmt* statement);
  bool fail();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  std::string journalMode_;
  std::string lastError_;
};

}  // namespace eng
