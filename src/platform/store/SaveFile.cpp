// The desktop's save: one SQLite file (SaveDatabase) at a path. A file that cannot be
// used is moved aside, never overwritten, and the game starts from an empty save.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/store/SaveBackend.h"
#include "platform/store/SaveDatabase.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Files that SQLite keeps beside a database and that belong to it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

bool pathTaken(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

bool tryOpen(const std::string& path, const SaveLog& say, OpenedSave& opened, std::string& error) {
  std::unique_ptr<SaveDatabase> db = SaveDatabase::open(path, error);
  if (!db) return false;
  SaveCache loaded;
  std::vector<SaveDatabase::Skipped> skipped;
  if (!db->load(loaded, skipped)) {
    error = db->lastError();
    return false;
  }
  for (const auto& row : skipped) {
    say("save store: skipped key \"" + row.key + "\" of \"" + path + "\": " + row.reason);
  }
  if (db->readOnly()) {
    opened.writesFailing = true;
    say("save store: \"" + path + "\" is read-only; progress is kept in memory only");
  } else if (db->journalMode() != "wal") {
    say("save store: \"" + path + "\" cannot use a write-ahead log here; using journal mode \"" +
        db->journalMode() + "\"");
  }
  opened.values = std::move(loaded);
  opened.backend = std::move(db);
  return true;
}

// The first of "<path>.broken-1", "-2", ... that is free together with its companion files
// gets the file and its companions; nothing that exists is ever replaced.
std::optional<std::string> moveAside(const std::string& path, std::string& error) {
  std::string target;
  for (int n = 1;; ++n) {
    target = path + ".broken-" + std::to_string(n);
    bool free = !pathTaken(target);
    for (const char* suffix : kCompanionSuffixes) free = free && !pathTaken(target + suffix);
    if (free) break;
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // A WAL or journal left beside a new, empty file would be played into it.
  for (const char* suffix : kCompanionSuffixes) {
    if (!pathTaken(path + suffix)) continue;
    fs::rename(path + suffix, target + suffix, ec);
    if (ec) {
      error = "moved \"" + target + "\" but not its \"" + suffix + "\" file: " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace

OpenedSave openSave(const std::string& path, const SaveLog& say) {
  OpenedSave opened;
  const fs::path file(path);
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      say("save store: cannot create the folder for \"" + path + "\" (" + ec.message() +
          "); progress is kept in memory only");
      return opened;
    }
  }
  if (fs::is_directory(file, ec)) {
    say("save store: \"" + path + "\" is a folder, not a save file; progress is kept in memory only");
    return opened;
  }
  const bool existed = pathTaken(path);
  std::string error;
  if (tryOpen(path, say, opened, error)) return opened;
  if (!existed) {
    say("save store: cannot create \"" + path + "\" (" + error + "); progress is kept in memory only");
    return opened;
  }
  std::string moveError;
  const std::optional<std::string> aside = moveAside(path, moveError);
  if (!aside) {
    say("save store: \"" + path + "\" cannot be used (" + error + ") nor moved aside (" + moveError +
        "); it is left as it is and progress is kept in memory only");
    return opened;
  }
  say("save store: \"" + path + "\" cannot be used (" + error + "); moved it to \"" + *aside +
      "\" and started with an empty save");
  if (!tryOpen(path, say, opened, error)) {
    say("save store: cannot create a new \"" + path + "\" (" + error + "); progress is kept in memory only");
  }
  return opened;
}

// $XDG_DATA_HOME/commando/save.db, else $HOME/.local/share/commando/save.db.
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
