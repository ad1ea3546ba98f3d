#include "platform/store/SaveDatabase.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <thread>

#include "platform/store/WriteFaultVfs.h"

namespace eng {
namespace {

// How long a write waits for another connection's lock before it counts as failed.
constexpr int kBusyTimeoutMs = 250;
// How long opening waits for another game or program to let go of the file, and how
// long each attempt waits before it lets go of everything and tries again.
constexpr auto kOpenWait = std::chrono::milliseconds(2000);
constexpr int kAttemptWaitMs = 20;

constexpr const char* kTypeNames[] = {"int", "float", "string"};

// sqlite3_bind_text binds NULL for a null pointer, which an empty string_view may carry.
const char* textOf(std::string_view text) { return text.data() ? text.data() : ""; }

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

const char* storageName(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "null";
  }
}

// Turns one row's type and value column into a value, or says why it is not one.
bool decode(sqlite3_stmt* row, SaveValue& value, std::string& reason) {
  const std::string type = columnText(row, 1);
  const int storage = sqlite3_column_type(row, 2);
  if (type == kTypeNames[0]) {
    if (storage != SQLITE_INTEGER) {
      reason = std::string("int value stored as ") + storageName(storage);
      return false;
    }
    const sqlite3_int64 number = sqlite3_column_int64(row, 2);
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
      reason = "int value " + std::to_string(number) + " does not fit in 32 bits";
      return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
  }
  if (type == kTypeNames[1]) {
    // SQLite stores a NaN as NULL, so a float row holding NULL was written as NaN.
    if (storage == SQLITE_NULL) {
      value = std::numeric_limits<float>::quiet_NaN();
      return true;
    }
    if (storage != SQLITE_FLOAT) {
      reason = std::string("float value stored as ") + storageName(storage);
      return false;
    }
    const double number = sqlite3_column_double(row, 2);
    if (std::isfinite(number) && std::fabs(number) > FLT_MAX) {
      reason = "float value " + std::to_string(number) + " is out of range";
      return false;
    }
    value = static_cast<float>(number);
    return true;
  }
  if (type == kTypeNames[2]) {
    if (storage != SQLITE_TEXT) {
      reason = std::string("string value stored as ") + storageName(storage);
      return false;
    }
    value = columnText(row, 2);
    return true;
  }
  reason = "unknown type \"" + type + "\"";
  return false;
}

// Runs a statement that returns at most one text row (a pragma) and gives that text; on
// failure the connection's error code and message tell why.
bool pragmaText(sqlite3* db, const char* sql, std::string& result) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return false;
  }
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) result = columnText(statement, 0);
  // Finalizing would reset the connection's error to that of the finalize.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    sqlite3_reset(statement);
    sqlite3_finalize(statement);
    return false;
  }
  sqlite3_finalize(statement);
  return true;
}

SaveDatabase::Problem problemOf(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return SaveDatabase::Problem::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return SaveDatabase::Problem::InUse;
    default: return SaveDatabase::Problem::Unavailable;
  }
}

}  // namespace

// A connection in exclusive locking mode keeps every lock it took, also after a failed
// attempt at more: two games that each took the shared lock on the way to the exclusive
// one would wait for each other until both gave up. So an attempt that finds the file
// held waits only briefly, then closes (letting go of all it holds) and tries again
// after a pause of random length, until the file is free or the wait is over.
SaveDatabase::Opened SaveDatabase::open(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + kOpenWait;
  std::minstd_rand jitter(static_cast<std::uint32_t>(::getpid()) ^
                          static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (;;) {
    Opened result;
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &handle, flags, WriteFaultVfs::name());
    if (rc != SQLITE_OK) {
      result.problem = problemOf(rc);
      result.error = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
      sqlite3_close(handle);
      return result;
    }
    std::unique_ptr<SaveDatabase> db(new SaveDatabase(handle));
    result.problem = db->checkAndPrepare(result.error);
    if (result.problem == Problem::None) result.db = std::move(db);
    if (result.problem != Problem::InUse || std::chrono::steady_clock::now() >= deadline) return result;
    db.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + jitter() % 40));
  }
}

SaveDatabase::Problem SaveDatabase::checkAndPrepare(std::string& error) {
  sqlite3* handle = db_;
  // Until the file has passed its checks, closing it must not write into it.
  sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(handle, kAttemptWaitMs);
  auto failure = [&](Problem problem, std::string why) {
    error = std::move(why);
    if (!sqlite3_get_autocommit(handle)) sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    return problem;
  };
  auto sqliteFailure = [&] { return failure(problemOf(sqlite3_extended_errcode(handle)), sqlite3_errmsg(handle)); };

  // The lock is taken first and kept: everything below, and every later write, happens
  // while no other connection can read or write the file.
  if (sqlite3_exec(handle, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(handle, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return sqliteFailure();
  }
  std::string verdict;
  if (!pragmaText(handle, "PRAGMA integrity_check(1)", verdict)) return sqliteFailure();
  if (verdict != "ok") return failure(Problem::Damaged, "integrity check failed: " + verdict);
  // Everything that could make a write go wrong must be found before anything
  // is written: triggers (a write would change more than the store holds), and
  // a "save" object of another kind or shape. SQLite itself resolves the name,
  // so spellings and stored types of the schema's rows do not matter.
  std::string triggers;
  if (!pragmaText(handle, "SELECT count(*) FROM sqlite_schema WHERE CAST(type AS TEXT) = 'trigger'", triggers)) {
    return sqliteFailure();
  }
  if (triggers != "0") return failure(Problem::Damaged, "the file has triggers, which a save never has");
  sqlite3_stmt* probe = nullptr;
  const int probed = sqlite3_prepare_v2(handle, "SELECT key, type, value FROM save", -1, &probe, nullptr);
  const std::string probeError = probed == SQLITE_OK ? std::string() : std::string(sqlite3_errmsg(handle));
  sqlite3_finalize(probe);
  if (probed != SQLITE_OK) {
    if (probeError.rfind("no such table", 0) != 0) {
      return failure(Problem::Damaged, "the save table has another shape: " + probeError);
    }
    std::string others;
    if (!pragmaText(handle, "SELECT count(*) FROM sqlite_schema WHERE lower(CAST(name AS TEXT)) = 'save'", others)) {
      return sqliteFailure();
    }
    if (others != "0") return failure(Problem::Damaged, "the file holds another object named save");
    if (sqlite3_exec(handle,
                     "CREATE TABLE save (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
      return sqliteFailure();
    }
  }
  if (sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return sqliteFailure();
  if (!pragmaText(handle, "PRAGMA journal_mode=WAL", journalMode_) ||
      sqlite3_exec(handle, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return sqliteFailure();
  }
  if (!prepareStatements()) return failure(problemOf(sqlite3_extended_errcode(handle)), lastError_);
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return Problem::None;
}

SaveDatabase::Problem SaveDatabase::readCopy(const std::string& path, SaveCache& cache,
                                             std::vector<Skipped>& skipped, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "commando-save-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) {
    error = "no temporary folder for a copy";
    return Problem::Unavailable;
  }
  const fs::path folder = pattern;
  const std::string copy = (folder / "save.db").string();
  Problem problem = Problem::None;
  for (const char* suffix : {"", "-wal", "-journal"}) {
    const std::string from = path + suffix;
    if (*suffix && !fs::exists(from, ec)) continue;
    if (!fs::copy_file(from, copy + suffix, ec)) {
      error = "cannot copy \"" + from + "\": " + ec.message();
      problem = Problem::Unavailable;
      break;
    }
  }
  if (problem == Problem::None) {
    Opened opened = open(copy);
    problem = opened.problem;
    error = opened.error;
    if (opened.db && !opened.db->load(cache, skipped)) {
      error = opened.db->lastError();
      problem = Problem::Unavailable;
    }
  }
  fs::remove_all(folder, ec);
  return problem;
}

SaveDatabase::~SaveDatabase() {
  for (sqlite3_stmt* statement : {upsert_, deleteAll_, selectAll_, begin_, commit_, rollback_}) {
    sqlite3_finalize(statement);
  }
  sqlite3_close(db_);
}

bool SaveDatabase::prepareStatements() {
  return prepare("INSERT INTO save (key, type, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 upsert_) &&
         prepare("DELETE FROM save", deleteAll_) && prepare("SELECT key, type, value FROM save", selectAll_) &&
         prepare("BEGIN IMMEDIATE", begin_) && prepare("COMMIT", commit_) && prepare("ROLLBACK", rollback_);
}

bool SaveDatabase::prepare(const char* sql, sqlite3_stmt*& statement) {
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK) return true;
  return fail();
}

bool SaveDatabase::run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? true : fail();
}

bool SaveDatabase::fail() {
  lastError_ = sqlite3_errmsg(db_);
  return false;
}

bool SaveDatabase::load(SaveCache& cache, std::vector<Skipped>& skipped) {
  int rc;
  while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
    std::string key = columnText(selectAll_, 0);
    SaveValue value;
    std::string reason;
    if (decode(selectAll_, value, reason)) {
      cache.insert_or_assign(std::move(key), std::move(value));
    } else {
      skipped.push_back({std::move(key), std::move(reason)});
    }
  }
  if (rc != SQLITE_DONE) fail();
  sqlite3_reset(selectAll_);
  return rc == SQLITE_DONE;
}

bool SaveDatabase::put(std::string_view key, const SaveValue& value) {
  sqlite3_bind_text(upsert_, 1, textOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(upsert_, 2, kTypeNames[value.index()], -1, SQLITE_STATIC);
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_int(upsert_, 3, *number);
  } else if (const auto* real = std::get_if<float>(&value)) {
    sqlite3_bind_double(upsert_, 3, static_cast<double>(*real));
  } else {
    const auto& text = std::get<std::string>(value);
    sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  const bool ok = run(upsert_);
  sqlite3_clear_bindings(upsert_);
  return ok;
}

bool SaveDatabase::putAll(const SaveCache& values, bool clearFirst) {
  if (!run(begin_)) return false;
  bool ok = !clearFirst || run(deleteAll_);
  for (auto it = values.begin(); ok && it != values.end(); ++it) ok = put(it->first, it->second);
  if (ok) ok = run(commit_);
  if (!ok && !sqlite3_get_autocommit(db_)) {
    const std::string why = lastError_;
    run(rollback_);
    lastError_ = why;
  }
  return ok;
}

bool SaveDatabase::checkpoint() {
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) == SQLITE_OK) return true;
  return fail();
}

void SaveDatabase::setWritesFail(bool fail) { WriteFaultVfs::setWritesFail(db_, fail); }

}  // namespace eng
