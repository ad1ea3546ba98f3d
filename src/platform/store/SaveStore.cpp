#include "platform/store/SaveStore.h"

#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/store/SaveDatabase.h"
#include "platform/store/WriteFaultVfs.h"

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

// A file the game may not write, or one on a read-only file system (which binds the
// superuser too).
bool readOnly(const std::string& path) {
  struct statvfs medium {};
  return ::access(path.c_str(), W_OK) != 0 || (::statvfs(path.c_str(), &medium) == 0 && (medium.f_flag & ST_RDONLY));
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
  // Links are followed: a save may live elsewhere. A device, pipe or folder at the end,
  // or a link to nothing, is not a save, and nothing is created beside it.
  const fs::file_status status = fs::status(file, ec);
  const bool linkToNothing = fs::is_symlink(fs::symlink_status(file, ec)) && !fs::exists(status);
  if (linkToNothing || (fs::exists(status) && !fs::is_regular_file(status))) {
    const char* what = linkToNothing              ? "a link to nothing"
                       : fs::is_directory(status) ? "a folder"
                                                  : "a device, a pipe or a socket";
    say("save store: \"" + path_ + "\" is " + what + ", not a save file; progress is kept in memory only");
    return;
  }
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      say("save store: cannot create the folder for \"" + path_ + "\" (" + ec.message() +
          "); progress is kept in memory only");
      return;
    }
  }
  const bool existed = pathTaken(path_);
  SaveDatabase::Opened opened = SaveDatabase::open(path_);
  if (opened.db) {
    db_ = std::move(opened.db);
    SaveCache loaded;
    std::vector<SaveDatabase::Skipped> skipped;
    if (db_->load(loaded, skipped)) {
      take(std::move(loaded), skipped);
      if (db_->journalMode() != "wal") {
        say("save store: \"" + path_ + "\" cannot use a write-ahead log here; using journal mode \"" +
            db_->journalMode() + "\"");
      }
      return;
    }
    opened.problem = SaveDatabase::Problem::Unavailable;
    opened.error = db_->lastError();
    db_.reset();
  }
  // (A file this game made itself may be another game's by now: that is a save in use.)
  if (!existed && opened.problem != SaveDatabase::Problem::InUse) {
    say("save store: cannot create \"" + path_ + "\" (" + opened.error + "); progress is kept in memory only");
    return;
  }
  switch (opened.problem) {
    case SaveDatabase::Problem::InUse:
      readCopy("is in use by another game or program (" + opened.error + ")");
      return;
    case SaveDatabase::Problem::Unavailable:
    case SaveDatabase::Problem::None:
      readCopy(readOnly(path_) ? "is read-only" : "cannot be written (" + opened.error + ")");
      return;
    case SaveDatabase::Problem::Damaged:
      break;
  }
  std::string moveError;
  const std::optional<std::string> aside = moveAside(moveError);
  if (!aside) {
    say("save store: \"" + path_ + "\" cannot be used (" + opened.error + ") nor moved aside (" + moveError +
        "); it is left as it is and progress is kept in memory only");
    return;
  }
  say("save store: \"" + path_ + "\" cannot be used (" + opened.error + "); moved it to \"" + *aside +
      "\" and started with an empty save");
  opened = SaveDatabase::open(path_);
  db_ = std::move(opened.db);
  if (!db_) {
    say("save store: cannot create a new \"" + path_ + "\" (" + opened.error + "); progress is kept in memory only");
  }
}

void SaveStore::take(SaveCache loaded, const std::vector<SaveDatabase::Skipped>& skipped) {
  cache_ = std::move(loaded);
  for (const auto& row : skipped) {
    say("save store: skipped key \"" + row.key + "\" of \"" + path_ + "\": " + row.reason);
  }
}

// A file that cannot be opened where it is stays untouched: the game plays from a copy of
// what it holds, in memory, and never writes to it in this run.
void SaveStore::readCopy(const std::string& why) {
  SaveCache loaded;
  std::vector<SaveDatabase::Skipped> skipped;
  std::string error;
  if (SaveDatabase::readCopy(path_, loaded, skipped, error) == SaveDatabase::Problem::None) {
    take(std::move(loaded), skipped);
    say("save store: \"" + path_ + "\" " + why + "; playing from what it holds, progress is kept in memory only" +
        " and the file is left as it is");
    return;
  }
  say("save store: \"" + path_ + "\" " + why + " and cannot be read (" + error +
      "); it is left as it is and progress is kept in memory only");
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

const SaveValue* SaveStore::find(std::string_view key) const {
  if (group_) {
    if (const auto it = group_->values.find(key); it != group_->values.end()) return &it->second;
    if (group_->cleared) return nullptr;
  }
  const auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : &it->second;
}

std::int32_t SaveStore::getInt(std::string_view key, std::int32_t def) const {
  const SaveValue* found = find(key);
  const auto* value = found ? std::get_if<std::int32_t>(found) : nullptr;
  return value ? *value : def;
}

float SaveStore::getFloat(std::string_view key, float def) const {
  const SaveValue* found = find(key);
  const auto* value = found ? std::get_if<float>(found) : nullptr;
  return value ? *value : def;
}

std::string SaveStore::getString(std::string_view key, std::string_view def) const {
  const SaveValue* found = find(key);
  const auto* value = found ? std::get_if<std::string>(found) : nullptr;
  return value ? *value : std::string(def);
}

void SaveStore::setInt(std::string_view key, std::int32_t value) { write(key, value); }

void SaveStore::setFloat(std::string_view key, float value) { write(key, value); }

void SaveStore::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }

void SaveStore::write(std::string_view key, SaveValue value) {
  if (group_) {
    group_->values.insert_or_assign(std::string(key), std::move(value));
    return;
  }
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
  if (group_) {
    group_->values.clear();
    group_->cleared = true;
    return;
  }
  cache_.clear();
  if (!db_) return;
  if (writesFailing_) {
    tryRecover();
  } else if (!db_->putAll({}, /*clearFirst=*/true)) {
    writeFailed();
  }
}

void SaveStore::begin() {
  if (group_) throw NestedTransaction();
  group_ = Group{};
}

void SaveStore::commit() {
  Group group = std::move(*group_);
  group_.reset();
  if (group.values.empty() && !group.cleared) return;
  const bool written = !db_ || writesFailing_ || db_->putAll(group.values, group.cleared);
  if (group.cleared) cache_.clear();
  for (auto& [key, value] : group.values) cache_.insert_or_assign(key, std::move(value));
  if (!db_) return;
  if (writesFailing_) {
    tryRecover();
  } else if (!written) {
    writeFailed();
  }
}

bool SaveStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

std::optional<SaveStore::Entry> SaveStore::entry(std::string_view key) const {
  const SaveValue* found = find(key);
  if (!found) return std::nullopt;
  return toEntry(std::string(key), *found);
}

std::vector<SaveStore::Entry> SaveStore::entries() const {
  std::vector<Entry> all;
  all.reserve(cache_.size());
  if (!group_ || !group_->cleared) {
    for (const auto& [key, value] : cache_)
      if (!group_ || !group_->values.count(key)) all.push_back(toEntry(key, value));
  }
  if (group_) {
    for (const auto& [key, value] : group_->values) all.push_back(toEntry(key, value));
  }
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

void SaveStore::simulateCrashAtWrite(std::uint64_t n) { WriteFaultVfs::crashAtWrite(n); }

// From the first failed write on, the cache is the only complete copy. Every later write
// tries to bring the file back in line with the whole cache, in one transaction.
void SaveStore::writeFailed() {
  writesFailing_ = true;
  say("save store: writing \"" + path_ + "\" failed (" + db_->lastError() +
      "); progress is now kept in memory only");
}

void SaveStore::tryRecover() {
  if (!db_->putAll(cache_, /*clearFirst=*/true)) return;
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
