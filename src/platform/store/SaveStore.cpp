#include "platform/store/SaveStore.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/store/SaveDatabase.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMemoryPath = ":memory:";

// Files that SQLite keeps beside a database and that belong to it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

bool pathTaken(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Debug log lines are single lines, whatever a key or an error message holds.
std::string oneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

SaveStore::Entry toEntry(const std::string& key, const SaveValue& value) {
  SaveStore::Entry entry;
  entry.key = key;
  entry.kind = static_cast<SaveStore::Kind>(value.index());
  if (const auto* number = std::get_if<std::int32_t>(&value)) entry.i = *number;
  if (const auto* real = std::get_if<float>(&value)) entry.f = *real;
  if (const auto* text = std::get_if<std::string>(&value)) entry.s = *text;
  return entry;
}

}  // namespace

SaveStore::SaveStore(std::string path, LogFn log) : path_(std::move(path)), log_(std::move(log)) {
  if (path_ != kMemoryPath) openFile();
}

SaveStore::~SaveStore() {
  if (db_ && writesFailing_) tryRecover();
}

void SaveStore::openFile() {
  const fs::path file(path_);
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      say("save store: cannot create the folder for \"" + path_ + "\" (" + ec.message() +
          "); progress is kept in memory only");
      return;
    }
  }
  if (fs::is_directory(file, ec)) {
    say("save store: \"" + path_ + "\" is a folder, not a save file; progress is kept in memory only");
    return;
  }
  const bool existed = pathTaken(path_);
  std::string error;
  if (tryOpen(error)) return;
  if (!existed) {
    say("save store: cannot create \"" + path_ + "\" (" + error + "); progress is kept in memory only");
    return;
  }
  std::string moveError;
  const std::optional<std::string> aside = moveAside(moveError);
  if (!aside) {
    say("save store: \"" + path_ + "\" cannot be used (" + error + ") nor moved aside (" + moveError +
        "); it is left as it is and progress is kept in memory only");
    return;
  }
  say("save store: \"" + path_ + "\" cannot be used (" + error + "); moved it to \"" + *aside +
      "\" and started with an empty save");
  if (!tryOpen(error)) {
    say("save store: cannot create a new \"" + path_ + "\" (" + error + "); progress is kept in memory only");
  }
}

bool SaveStore::tryOpen(std::string& error) {
  std::unique_ptr<SaveDatabase> db = SaveDatabase::open(path_, error);
  if (!db) return false;
  SaveCache loaded;
  std::vector<SaveDatabase::Skipped> skipped;
  if (!db->load(loaded, skipped)) {
    error = db->lastError();
    return false;
  }
  cache_ = std::move(loaded);
  db_ = std::move(db);
  for (const auto& row : skipped) {
    say("save store: skipped key \"" + row.key + "\" of \"" + path_ + "\": " + row.reason);
  }
  if (db_->readOnly()) {
    writesFailing_ = true;
    say("save store: \"" + path_ + "\" is read-only; progress is kept in memory only");
  } else if (db_->journalMode() != "wal") {
    say("save store: \"" + path_ + "\" cannot use a write-ahead log here; using journal mode \"" +
        db_->journalMode() + "\"");
  }
  return true;
}

// The first of "<path>.broken-1", "-2", ... that is free together with its companion files
// gets the file and its companions; nothing that exists is ever replaced.
std::optional<std::string> SaveStore::moveAside(std::string& error) const {
  std::string target;
  for (int n = 1;; ++n) {
    target = path_ + ".broken-" + std::to_string(n);
    bool free = !pathTaken(target);
    for (const char* suffix : kCompanionSuffixes) free = free && !pathTaken(target + suffix);
    if (free) break;
  }
  std::error_code ec;
  fs::rename(path_, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // A WAL or journal left beside a new, empty file would be played into it.
  for (const char* suffix : kCompanionSuffixes) {
    if (!pathTaken(path_ + suffix)) continue;
    fs::rename(path_ + suffix, target + suffix, ec);
    if (ec) {
      error = "moved \"" + target + "\" but not its \"" + suffix + "\" file: " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

std::int32_t SaveStore::getInt(std::string_view key, std::int32_t def) const {
  const auto it = cache_.find(key);
  if (it == cache_.end()) return def;
  const auto* value = std::get_if<std::int32_t>(&it->second);
  return value ? *value : def;
}

float SaveStore::getFloat(std::string_view key, float def) const {
  const auto it = cache_.find(key);
  if (it == cache_.end()) return def;
  const auto* value = std::get_if<float>(&it->second);
  return value ? *value : def;
}

std::string SaveStore::getString(std::string_view key, std::string_view def) const {
  const auto it = cache_.find(key);
  if (it != cache_.end()) {
    if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(def);
}

void SaveStore::setInt(std::string_view key, std::int32_t value) { write(key, value); }

void SaveStore::setFloat(std::string_view key, float value) { write(key, value); }

void SaveStore::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }

void SaveStore::write(std::string_view key, SaveValue value) {
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    it = cache_.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  if (!db_) return;
  if (writesFailing_) {
    tryRecover();
  } else if (!db_->put(it->first, it->second)) {
    writeFailed();
  }
}

void SaveStore::deleteAll() {
  cache_.clear();
  if (!db_) return;
  if (writesFailing_) {
    tryRecover();
  } else if (!db_->clear()) {
    writeFailed();
  }
}

bool SaveStore::hasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

std::optional<SaveStore::Entry> SaveStore::entry(std::string_view key) const {
  const auto it = cache_.find(key);
  if (it == cache_.end()) return std::nullopt;
  return toEntry(it->first, it->second);
}

std::vector<SaveStore::Entry> SaveStore::entries() const {
  std::vector<Entry> all;
  all.reserve(cache_.size());
  for (const auto& [key, value] : cache_) all.push_back(toEntry(key, value));
  std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return all;
}

void SaveStore::checkpoint() {
  if (!db_) return;
  if (writesFailing_) tryRecover();
  if (writesFailing_) return;
  if (db_->checkpoint()) {
    checkpointFailing_ = false;
  } else if (!checkpointFailing_) {
    checkpointFailing_ = true;
    say("save store: checkpoint of \"" + path_ + "\" failed (" + db_->lastError() +
        "); the latest progress stays in \"" + path_ + "-wal\"");
  }
}

bool SaveStore::onDisk() const { return db_ && !writesFailing_; }

void SaveStore::simulateWriteFailure(bool fail) {
  if (db_) db_->setWritesFail(fail);
}

// From the first failed write on, the cache is the only complete copy. Every later write
// tries to bring the file back in line with the whole cache, in one transaction.
void SaveStore::writeFailed() {
  writesFailing_ = true;
  say("save store: writing \"" + path_ + "\" failed (" + db_->lastError() +
      "); progress is now kept in memory only");
}

void SaveStore::tryRecover() {
  if (!db_->replaceAll(cache_)) return;
  writesFailing_ = false;
  say("save store: writing \"" + path_ + "\" works again; all " + std::to_string(cache_.size()) +
      " values are saved");
}

void SaveStore::say(const std::string& line) const {
  if (log_) log_(oneLine(line));
}

std::string defaultSavePath() {
  // Relative XDG_DATA_HOME values are to be ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/commando/save.db";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/commando/save.db";
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] != '\0') {
    return std::string(user->pw_dir) + "/.local/share/commando/save.db";
  }
  return "commando/save.db";
}

}  // namespace eng
