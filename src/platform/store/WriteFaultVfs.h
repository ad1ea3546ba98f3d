#pragma once

#include <sqlite3.h>

#include <cstdint>

namespace eng {

// The save store opens its database through this SQLite file layer. It hands every call
// to the system's default layer, but can make one database's writes fail exactly as a
// full disk does, so that the store's full-disk handling runs against real SQLite errors,
// and can kill the process at a chosen write, for the crash tests.
class WriteFaultVfs {
 public:
  // Registers the layer on first use and returns the name to pass to sqlite3_open_v2.
  static const char* name();

  // From now on every write to `db`'s files (database, WAL, journal) fails with
  // SQLITE_FULL while `fail` is true. Returns false if `db` was not opened through
  // this layer.
  static bool setWritesFail(sqlite3* db, bool fail);

  // For crash tests: the process kills itself with SIGKILL just before the `n`-th write
  // through this layer from now on, to any file of any database (1 is the next write);
  // 0 turns it off.
  static void crashAtWrite(std::uint64_t n);
};

}  // namespace eng
