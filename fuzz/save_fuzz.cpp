// Opens the save store on a file holding arbitrary bytes, as a damaged or
// foreign save would be found on disk, reads every entry and writes one key;
// then the same with the bytes as the browser's save record (local storage,
// here a map in memory).
//
// The store must never throw or crash on such a file or record. It either
// uses it or moves it aside unchanged and starts empty, saying so in the log;
// what it reads back is consistent; and a write made while it is on disk is
// there, with everything else it held, when it is opened again.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <map>
#include <optional>

#include "FuzzCheck.h"
#include "platform/store/SaveRecord.h"
#include "platform/store/SaveStore.h"

namespace {

namespace fs = std::filesystem;
using eng::SaveStore;
using fuzz::check;

// A folder of this process's own in the temp folder ($TMPDIR, which CI points
// into memory: the store syncs its file, hundreds of times a second here).
const fs::path& workFolder() {
  static const fs::path folder = fs::temp_directory_path() / ("commando-fuzz-save-" + std::to_string(getpid()));
  return folder;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool sameValue(const SaveStore::Entry& a, const SaveStore::Entry& b) {
  if (a.key != b.key || a.kind != b.kind) return false;
  switch (a.kind) {
    case SaveStore::Kind::Int: return a.i == b.i;
    case SaveStore::Kind::Float: return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
    case SaveStore::Kind::String: return a.s == b.s;
  }
  return false;
}

bool sameEntries(const std::vector<SaveStore::Entry>& a, const std::vector<SaveStore::Entry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!sameValue(a[i], b[i])) return false;
  }
  return true;
}

// entries(), entry() and the typed reads agree with each other.
std::vector<SaveStore::Entry> readEverything(const SaveStore& store) {
  std::vector<SaveStore::Entry> all = store.entries();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const SaveStore::Entry& e = all[i];
    if (i > 0) check(all[i - 1].key < e.key, "entries() not sorted by key or a key twice", e.key);
    check(store.hasKey(e.key), "hasKey false for a key entries() lists", e.key);
    auto one = store.entry(e.key);
    check(one && sameValue(*one, e), "entry() differs from entries()", e.key);
    switch (e.kind) {
      case SaveStore::Kind::Int:
        check(store.getInt(e.key, e.i + 1) == e.i, "getInt differs from entries()", e.key);
        check(store.getString(e.key, "def") == "def", "getString of an int key is not the default", e.key);
        break;
      case SaveStore::Kind::Float: {
        float got = store.getFloat(e.key, 1.5f);
        check(std::memcmp(&got, &e.f, sizeof got) == 0, "getFloat differs from entries()", e.key);
        check(store.getInt(e.key, -7) == -7, "getInt of a float key is not the default", e.key);
        break;
      }
      case SaveStore::Kind::String:
        check(store.getString(e.key) == e.s, "getString differs from entries()", e.key);
        check(std::isnan(store.getFloat(e.key, NAN)), "getFloat of a string key is not the default", e.key);
        break;
    }
  }
  return all;
}

void checkLog(const std::vector<std::string>& log) {
  for (const std::string& line : log) {
    check(!line.empty(), "an empty log line");
    check(line.find_first_of("\r\n") == std::string::npos, "a log line that is more than one line", line);
  }
}

// The value the target writes: an int under the first key the file held (so
// that a row of the file is replaced, often by another type), or under a key
// of its own when the file held none.
SaveStore::Entry written(const std::vector<SaveStore::Entry>& before) {
  SaveStore::Entry e;
  e.key = before.empty() ? "fuzz.written" : before.front().key;
  e.kind = SaveStore::Kind::Int;
  e.i = 12345;
  return e;
}

std::vector<SaveStore::Entry> withWritten(std::vector<SaveStore::Entry> entries, const SaveStore::Entry& w) {
  for (SaveStore::Entry& e : entries) {
    if (e.key == w.key) {
      e = w;
      return entries;
    }
  }
  entries.push_back(w);
  return entries;
}

// Named records in memory, as the browser's local storage holds them.
struct Records : eng::RecordMedium {
  std::map<std::string, std::string> records;
  std::optional<std::string> read(const std::string& name) const override {
    const auto it = records.find(name);
    return it == records.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  bool write(const std::string& name, const std::string& text, std::string&) override {
    records[name] = text;
    return true;
  }
  void remove(const std::string& name) override { records.erase(name); }
};

// The bytes as the browser's save record.
void asRecord(const std::string& input) {
  Records medium;
  medium.records["save"] = input;
  auto open = [&medium](const std::string& name, const eng::SaveLog& say) {
    return eng::openRecordSave(medium, name, /*inUse=*/false, say);
  };
  std::vector<std::string> log;
  std::vector<SaveStore::Entry> expected;
  try {
    SaveStore store("save", [&log](const std::string& line) { log.push_back(line); }, open);
    const std::vector<SaveStore::Entry> before = readEverything(store);
    if (medium.records.count("save.broken-1")) {
      check(medium.records["save.broken-1"] == input, "the record moved aside is not the record that was found");
      check(log.size() == 1, "the record was moved aside without exactly one log line");
      check(before.empty(), "the store holds values after moving its record aside");
    } else {
      check(log.empty(), "a record taken as it is was logged", log.empty() ? "" : log.front());
      // What was taken is written again as the same values.
      eng::SaveCache values;
      std::string error;
      check(eng::decodeSave(input, values, error), "a record taken as it is does not decode", error);
      eng::SaveCache again;
      check(eng::decodeSave(eng::encodeSave(values), again, error), "a record written again does not decode", error);
      check(again.size() == values.size(), "a record written again holds another number of values");
    }
    const SaveStore::Entry w = written(before);
    store.setInt(w.key, w.i);
    expected = withWritten(before, w);
    std::sort(expected.begin(), expected.end(),
              [](const SaveStore::Entry& a, const SaveStore::Entry& b) { return a.key < b.key; });
  } catch (const std::exception& e) {
    fuzz::unexpected(e);
  }
  checkLog(log);
  try {
    SaveStore again("save", {}, open);
    check(sameEntries(readEverything(again), expected), "reopened, the record does not hold what was written");
  } catch (const std::exception& e) {
    fuzz::unexpected(e);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = workFolder();
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  check(!ec, "cannot create the work folder", folder.string());
  const fs::path file = folder / "save.db";
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(file, std::ios::binary);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
    check(static_cast<bool>(out), "cannot write the input file", file.string());
  }

  std::vector<std::string> log;
  std::vector<SaveStore::Entry> expected;
  bool keptOnDisk = false;
  try {
    SaveStore store(file.string(), [&log](const std::string& line) { log.push_back(line); });
    std::vector<SaveStore::Entry> before = readEverything(store);

    const fs::path aside = file.string() + ".broken-1";
    if (fs::exists(aside)) {
      check(readAll(aside) == input, "the file moved aside is not, byte for byte, the file that was found");
      check(!log.empty(), "the file was moved aside without a log line");
      check(before.empty(), "the store holds values after moving its file aside");
    }

    const SaveStore::Entry w = written(before);
    store.setInt(w.key, w.i);
    check(store.getInt(w.key) == w.i, "a value just written does not read back", w.key);
    expected = withWritten(before, w);
    std::sort(expected.begin(), expected.end(),
              [](const SaveStore::Entry& a, const SaveStore::Entry& b) { return a.key < b.key; });
    check(sameEntries(readEverything(store), expected), "entries() after one write is not what it held plus it");
    keptOnDisk = store.onDisk();
  } catch (const std::exception& e) {
    fuzz::unexpected(e);
  }
  checkLog(log);

  if (keptOnDisk) {
    std::vector<std::string> reopenLog;
    try {
      SaveStore again(file.string(), [&reopenLog](const std::string& line) { reopenLog.push_back(line); });
      check(sameEntries(readEverything(again), expected), "reopened, the save does not hold what was written",
            file.string());
    } catch (const std::exception& e) {
      fuzz::unexpected(e);
    }
    checkLog(reopenLog);
  }
  fs::remove_all(folder, ec);
  asRecord(input);
  return 0;
}
