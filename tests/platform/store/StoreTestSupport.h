#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

}  // namespace storetest
