/*
 * Serves typed reads from memory and passes each write on to a backend, if there is one. Outside a
 * transaction a write changes the cache first and then the backend; inside one it gathers in
 * group_, which find and entries lay over the cache until commit merges it. A failed write sets
 * writesFailing_, and from then on writes go through tryRecover, which rewrites the backend from
 * the whole cache. The cache must therefore already hold a change when tryRecover runs.
 */
#include "platform/store/SaveStore.h"

#include <algorithm>
#include <utility>

namespace eng {
namespace {

constexpr std::string_view kMemoryPath = ":memory:";

// Debug log lines are single lines, whatever a key or an error message holds.
std::string oneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

SaveStore::Entry toEntry(const std::string& key, const SaveValue& value) {
  SaveStore::Entry entry;
  entry.key = key;
  // Works only while Kind lists its members in the order of SaveValue's alternatives.
  entry.kind = static_cast<SaveStore::Kind>(value.index());
  if (const auto* number = std::get_if<std::int32_t>(&value)) entry.i = *number;
  if (const auto* real = std::get_if<float>(&value)) entry.f = *real;
  if (const auto* text = std::get_if<std::string>(&value)) entry.s = *text;
  return entry;
}

}  // namespace

SaveStore::SaveStore(std::string path, LogFn log, const SaveOpener& open)
    : path_(std::move(path)), log_(std::move(log)) {
  // With no backend the store lives in the cache alone, which the null checks on db_ below allow
  // for.
  if (path_ == kMemoryPath) return;
  OpenedSave opened = open(path_, [this](const std::string& line) { say(line); });
  db_ = std::move(opened.backend);
  cache_ = std::move(opened.values);
}

SaveStore::~SaveStore() {
  // The last chance to save what was kept in memory while writes failed.
  if (db_ && writesFailing_) tryRecover();
}

// The pointer leads into the group or the cache, so it's for use before the next write.
const SaveValue* SaveStore::find(std::string_view key) const {
  if (group_) {
    if (const auto it = group_->values.find(key); it != group_->values.end()) return &it->second;
    // After an erase in the transaction, the cached values must no longer show through.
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
  // Putting this one value would leave out the earlier ones that failed, so the whole cache is
  // written instead.
  if (writesFailing_) {
    tryRecover();
  } else if (!db_->put(it->first, it->second)) {
    writeFailed();
  }
}

void SaveStore::deleteAll() {
  if (group_) {
    // Writes made earlier in the transaction go too, while later ones stay: set a, erase, set b
    // leaves only b.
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
  // Taken out and closed first, so the transaction is over whatever happens below. The group must
  // be open, which begin ensures.
  Group group = std::move(*group_);
  group_.reset();
  if (group.values.empty() && !group.cleared) return;
  // The backend is written before the merge, because the merge moves the values out of the group.
  // `written` is also true when no write was tried; those cases are told apart below.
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
    // A key that the group also holds is skipped here, so it's listed once with its new value:
    // cache a, b and group b, c give a from the cache and b, c from the group.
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
  // While the backend lacks the latest values there is no use in a checkpoint.
  if (writesFailing_) return;
  if (db_->checkpoint()) {
    checkpointFailing_ = false;
  } else if (!checkpointFailing_) {
    // Remembered so that a run of failures is logged once; a checkpoint that succeeds arms the
    // message again. Ordinary writes go on, as writesFailing_ isn't touched.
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
  // Clearing first removes rows whose keys were erased while writes were failing. On failure the
  // flag stays set and nothing is logged, so the next write tries again quietly.
  if (!db_->putAll(cache_, /*clearFirst=*/true)) return;
  writesFailing_ = false;
  say("save store: writing \"" + path_ + "\" works again; all " + std::to_string(cache_.size()) +
      " values are saved");
}

void SaveStore::say(const std::string& line) const {
  // Calling an empty std::function would throw, and the log is optional.
  if (log_) log_(oneLine(line));
}

}  // namespace eng
