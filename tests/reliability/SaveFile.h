// A save file opened again after a run, as the next start of the game would
// open it: SQLite's own integrity check first, then the game's store, whose
// log must not say that it had to move the file aside.
#pragma once

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "platform/store/SaveStore.h"

namespace reliability {

struct SaveSnapshot {
  std::string integrity;            // "ok" when the file passes PRAGMA integrity_check
  std::vector<std::string> storeLog;  // what the store said while opening it
  std::map<std::string, eng::SaveStore::Entry> entries;

  int getInt(const std::string& key, int def) const {
    const auto it = entries.find(key);
    return it != entries.end() && it->second.kind == eng::SaveStore::Kind::Int ? it->second.i : def;
  }
};

inline std::string integrityOf(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    result = "cannot check";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
      result.clear();
      while (sqlite3_step(check) == SQLITE_ROW) {
        if (!result.empty()) result += "; ";
        result += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      }
    }
    sqlite3_finalize(check);
  }
  sqlite3_close(db);
  return result;
}

inline SaveSnapshot openSave(const std::string& path) {
  SaveSnapshot snapshot;
  snapshot.integrity = integrityOf(path);
  eng::SaveStore store(path, [&](const std::string& line) { snapshot.storeLog.push_back(line); });
  for (const eng::SaveStore::Entry& e : store.entries()) snapshot.entries[e.key] = e;
  return snapshot;
}

}  // namespace reliability
