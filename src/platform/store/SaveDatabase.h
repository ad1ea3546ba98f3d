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
// with its statements prepared once and kept for the life of the connection. It reports
// failures by return value and lastError(); deciding what to do about them is the store's job.
class SaveDatabase : public SaveBackend {
 public:
  // A key that was found in the file but not taken into the cache, and why.
  struct Skipped {
    std::string key;
    std::string reason;
  };

  // Opens or creates the file at `path` and checks it: it must be a database that passes
  // SQLite's integrity check and holds (or can be given) the save table. Nothing in the
  // file is changed before these checks pass. On failure returns null and sets `error`.
  static std::unique_ptr<SaveDatabase> open(const std::string& path, std::string& error);

  SaveDatabase(const SaveDatabase&) = delete;
  SaveDatabase& operator=(const SaveDatabase&) = delete;
  ~SaveDatabase() override;

  // True when the file could only be opened for reading.
  bool readOnly() const { return readOnly_; }
  // The journal mode the file runs in: "wal", unless the file system could not provide it.
  const std::string& journalMode() const { return journalMode_; }

  // Reads every row into `cache`; rows that hold no valid value go to `skipped`.
  bool load(SaveCache& cache, std::vector<Skipped>& skipped);

  // Each write below commits on its own before it returns.
  bool put(std::string_view key, const SaveValue& value) override;
  bool clear() override;
  // Makes the table hold exactly `cache`, in one transaction.
  bool replaceAll(const SaveCache& cache) override;
  // Copies the WAL into the database file and syncs it.
  bool checkpoint() override;

  void setWritesFail(bool fail) override;
  const std::string& lastError() const override { return lastError_; }

 private:
  explicit SaveDatabase(sqlite3* db) : db_(db) {}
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
  bool readOnly_ = false;
  std::string journalMode_;
  std::string lastError_;
};

}  // namespace eng
