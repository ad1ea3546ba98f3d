// The desktop's save: one SQLite file (SaveDatabase) at a path, owned by one game at a
// time. A file that is really damaged is moved aside, never overwritten, and the game
// starts from an empty save; any other file that cannot be opened in place (another game
// holds it, a read-only medium, no room) is left untouched and played from a copy.
#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/store/SaveBackend.h"
#include "platform/store/SaveDatabase.h"
#include "platform/store/SaveStore.h"
#include "platform/store/WriteFaultVfs.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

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

void take(OpenedSave& opened, SaveCache loaded, const std::vector<SaveDatabase::Skipped>& skipped,
          const std::string& path, const SaveLog& say) {
  opened.values = std::move(loaded);
  for (const auto& row : skipped) {
    say("save store: skipped key \"" + row.key + "\" of \"" + path + "\": " + row.reason);
  }
}

// A file that cannot be opened where it is stays untouched: the game plays from a copy of
// what it holds, in memory, and never writes to it in this run.
OpenedSave readCopy(const std::string& path, const std::string& why, const SaveLog& say) {
  OpenedSave opened;
  SaveCache loaded;
  std::vector<SaveDatabase::Skipped> skipped;
  std::string error;
  if (SaveDatabase::readCopy(path, loaded, skipped, error) == SaveDatabase::Problem::None) {
    take(opened, std::move(loaded), skipped, path, say);
    say("save store: \"" + path + "\" " + why + "; playing from what it holds, progress is kept in memory only" +
        " and the file is left as it is");
    return opened;
  }
  say("save store: \"" + path + "\" " + why + " and cannot be read (" + error +
      "); it is left as it is and progress is kept in memory only");
  return opened;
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
  OpenedSave result;
  const fs::path file(path);
  std::error_code ec;
  // Links are followed: a save may live elsewhere. A device, pipe or folder at the end,
  // or a link to nothing, is not a save, and nothing is created beside it.
  const fs::file_status status = fs::status(file, ec);
  const bool linkToNothing = fs::is_symlink(fs::symlink_status(file, ec)) && !fs::exists(status);
  if (linkToNothing || (fs::exists(status) && !fs::is_regular_file(status))) {
    const char* what = linkToNothing              ? "a link to nothing"
                       : fs::is_directory(status) ? "a folder"
                                                  : "a device, a pipe or a socket";
    say("save store: \"" + path + "\" is " + what + ", not a save file; progress is kept in memory only");
    return result;
  }
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      say("save store: cannot create the folder for \"" + path + "\" (" + ec.message() +
          "); progress is kept in memory only");
      return result;
    }
  }
  const bool existed = pathTaken(path);
  SaveDatabase::Opened opened = SaveDatabase::open(path);
  if (opened.db) {
    SaveCache loaded;
    std::vector<SaveDatabase::Skipped> skipped;
    if (opened.db->load(loaded, skipped)) {
      take(result, std::move(loaded), skipped, path, say);
      if (opened.db->journalMode() != "wal") {
        say("save store: \"" + path + "\" cannot use a write-ahead log here; using journal mode \"" +
            opened.db->journalMode() + "\"");
      }
      result.backend = std::move(opened.db);
      return result;
    }
    opened.problem = SaveDatabase::Problem::Unavailable;
    opened.error = opened.db->lastError();
    opened.db.reset();
  }
  // (A file this game made itself may be another game's by now: that is a save in use.)
  if (!existed && opened.problem != SaveDatabase::Problem::InUse) {
    say("save store: cannot create \"" + path + "\" (" + opened.error + "); progress is kept in memory only");
    return result;
  }
  switch (opened.problem) {
    case SaveDatabase::Problem::InUse:
      return readCopy(path, "is in use by another game or program (" + opened.error + ")", say);
    case SaveDatabase::Problem::Unavailable:
    case SaveDatabase::Problem::None:
      return readCopy(path, readOnly(path) ? "is read-only" : "cannot be written (" + opened.error + ")", say);
    case SaveDatabase::Problem::Damaged:
      break;
  }
  std::string moveError;
  const std::optional<std::string> aside = moveAside(path, moveError);
  if (!aside) {
    say("save store: \"" + path + "\" cannot be used (" + opened.error + ") nor moved aside (" + moveError +
        "); it is left as it is and progress is kept in memory only");
    return result;
  }
  say("save store: \"" + path + "\" cannot be used (" + opened.error + "); moved it to \"" + *aside +
      "\" and started with an empty save");
  opened = SaveDatabase::open(path);
  result.backend = std::move(opened.db);
  if (!result.backend) {
    say("save store: cannot create a new \"" + path + "\" (" + opened.error + "); progress is kept in memory only");
  }
  return result;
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

void SaveStore::simulateCrashAtWrite(std::uint64_t n) { WriteFaultVfs::crashAtWrite(n); }

}  // namespace eng
