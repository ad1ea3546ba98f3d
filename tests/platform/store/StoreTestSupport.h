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

namespace storetest {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "savestore-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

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
