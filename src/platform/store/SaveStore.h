#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/SaveBackend.h"
#include "platform/store/SaveCache.h"

namespace eng {

// Everything the game remembers between runs: typed values under case-sensitive keys,
// read from memory and written through to the platform's medium (SaveBackend.h: one
// SQLite file on the desktop, a record of local storage in the browser) so that every
// write that has returned survives the process being killed. Bad files and full disks never stop the
// game: it goes on in memory and says so once in the debug log.
//
// One game at a time owns a save file: the store holds the file's lock while it is open.
// A file that is really damaged (not a database, a failed integrity check) is moved
// aside; any other file that cannot be opened in place (another game holds it, a
// read-only medium, no room) is left untouched, read through a copy when it can be,
// and the game plays in memory.
//
// When a write to the file fails, the store logs one line and keeps going in memory.
// Each later write, erase or checkpoint (and closing the store) then tries to write the
// whole cache back to the file in one transaction; the first that succeeds logs one line
// and the store is on disk again (a failure after that is a new episode and is logged
// again). Until then the file keeps everything that was saved before the failure.
//
// Several writes that make one action of the player (paying and receiving) go into one
// transaction(), so that the file holds all of them or none.
class SaveStore {
 public:
  using LogFn = std::function<void(const std::string&)>;
  enum class Kind { Int, Float, String };
  struct Entry {
    std::string key;
    Kind kind;
    std::int32_t i = 0;
    float f = 0;
    std::string s;
  };

  // Thrown by transaction() when called inside another transaction.
  struct NestedTransaction : std::logic_error {
    NestedTransaction() : std::logic_error("save store: a transaction was opened inside another one") {}
  };

  // ":memory:" keeps nothing on disk. Any other path is opened by `open`, the platform's
  // openSave unless a test gives another. On the desktop that opens the file (its folders
  // created as needed) if it is a regular file or nothing yet; a damaged file is moved
  // aside to "<path>.broken-N" and the store starts empty.
  explicit SaveStore(std::string path, LogFn log = {}, const SaveOpener& open = openSave);
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;
  ~SaveStore();

  // A key that is absent, or holds another type, reads as `def`.
  std::int32_t getInt(std::string_view key, std::int32_t def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  std::string getString(std::string_view key, std::string_view def = {}) const;

  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  void deleteAll();

  // Runs `writes` as one transaction. Reads inside it see its writes; nothing else sees
  // them until it commits, when `writes` returns: then they reach the cache and, in one
  // SQLite transaction, the file (if the file fails, they are kept in memory as any
  // failed write is). If `writes` throws, every write it made is dropped and the
  // exception goes on. Calling transaction() inside `writes` is a programming error: it
  // throws NestedTransaction, which drops the outer transaction's writes too.
  template <class Writes>
  void transaction(Writes&& writes) {
    begin();
    try {
      writes();
    } catch (...) {
      group_.reset();
      throw;
    }
    commit();
  }
  bool inTransaction() const { return group_.has_value(); }

  bool hasKey(std::string_view key) const;
  std::optional<Entry> entry(std::string_view key) const;
  // Sorted by key.
  std::vector<Entry> entries() const;

  // Makes the save survive power loss too (on the desktop, copies the WAL into the
  // database file); call it when the game is paused, loses focus or quits.
  void checkpoint();

  const std::string& path() const { return path_; }
  // False for ":memory:", when no file could be opened, and while writes fail.
  bool onDisk() const;

  // Makes every later disk write fail as a full disk would (true), or work again (false).
  void simulateWriteFailure(bool fail);
  // For crash tests: the process kills itself (SIGKILL) just before its `n`-th write to
  // any save file from now on (1 is the next write); 0 turns this off. The desktop's only:
  // a page has no process of its own to kill.
  static void simulateCrashAtWrite(std::uint64_t n);

 private:
  // The writes of the open transaction.
  struct Group {
    SaveCache values;
    bool cleared = false;  // deleteAll() was called in it
  };

  const SaveValue* find(std::string_view key) const;
  void begin();
  void commit();
  void write(std::string_view key, SaveValue value);
  void writeFailed();
  void tryRecover();
  void say(const std::string& line) const;

  std::string path_;
  LogFn log_;
  SaveCache cache_;
  std::unique_ptr<SaveBackend> db_;
  std::optional<Group> group_;
  bool writesFailing_ = false;
  bool checkpointFailing_ = false;
};

}  // namespace eng
