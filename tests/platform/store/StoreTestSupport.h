#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/store/SaveRecord.h"
#include "platform/store/SaveStore.h"
#include "support/TempDir.h"

namespace storetest {

using TempDir = testsupport::TempDir;

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Collects the store's debug log.
struct LogLines {
  std::vector<std::string> lines;
  eng::SaveStore::LogFn fn() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

// A medium of named records in memory, as the browser's local storage is: each record
// is written whole or not at all. `full` refuses every write, as a storage over its
// quota does.
struct MemoryRecords : eng::RecordMedium {
  std::map<std::string, std::string> records;
  bool full = false;
  int writes = 0;

  std::optional<std::string> read(const std::string& name) const override {
    const auto it = records.find(name);
    if (it == records.end()) return std::nullopt;
    return it->second;
  }
  bool write(const std::string& name, const std::string& text, std::string& error) override {
    if (full) {
      error = "QuotaExceededError";
      return false;
    }
    ++writes;
    records[name] = text;
    return true;
  }
  void remove(const std::string& name) override { records.erase(name); }
};

}  // namespace storetest
