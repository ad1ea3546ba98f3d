/*
 * Moves the desktop settings between disk and memory, leaving the JSON itself to readSettings and
 * writeSettings. Loading sorts failures into two kinds: a file that cannot be read stays where it
 * is, while one with unusable content is renamed aside, out of the way of the next save. Saving
 * does not write into the live file: it fills a neighbour and swaps it in.
 */
#include "runner/SettingsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "content/Files.h"
#include "runner/SettingsJson.h"

namespace runner {

namespace fs = std::filesystem;

namespace {

// A settings file is a few kilobytes; anything far larger is no settings file.
constexpr std::size_t kLargestSettingsFile = 1 << 20;

// The first free "<path>.broken-N".
fs::path asideName(const std::string& path) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    fs::path p = path + ".broken-" + std::to_string(n);
    if (!fs::exists(p, ec)) return p;
  }
}

std::string joined(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += (out.empty() ? "" : "; ") + p;
  return out;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A signal can interrupt the write before any byte is out, and that is retried; a return of 0
    // counts as failure, so the loop cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string loadSettings(const std::string& path, eng::DesktopSettings& settings) {
  std::string text;
  const content::FileRead file = content::readRegularFile(path, kLargestSettingsFile, text);
  using Problem = content::FileRead::Problem;
  if (file.problem == Problem::Missing) return "Settings: no file at " + path + " yet; the defaults are used";
  // TooLarge is let through: `read` then stays unreadable, and the file is moved aside below like
  // one that is not JSON.
  if (file.problem != Problem::None && file.problem != Problem::TooLarge)
    return "Settings: " + path + " cannot be read (" + file.error + "); the defaults are used";
  SettingsRead read;
  if (file.problem == Problem::TooLarge) {
    read.problems.push_back(file.error);
  } else {
    read = readSettings(text, path, settings);
  }
  if (!read.readable) {
    // Kept beside: what the player wrote is not lost.
    std::error_code ec;
    const fs::path aside = asideName(path);
    fs::rename(path, aside, ec);
    return "Settings: " + path + " is not a settings file (" + joined(read.problems) + "); the defaults are used" +
           (ec ? "" : " and the file is kept as " + aside.string());
  }
  if (read.problems.empty()) return "Settings read from " + path;
  return "Settings read from " + path + ", with problems: " + joined(read.problems);
}

bool saveSettings(const std::string& path, const eng::DesktopSettings& settings, std::string& error) {
  std::error_code ec;
  const fs::path target(path);
  // An error here is not reported by itself; if the folder is still missing, the open below fails
  // and gives the reason.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // In the same folder, so that the rename stays within one file system and replaces the target in
  // one step.
  const std::string beside = path + ".new";
  const std::string text = runner::writeSettings(settings);
  const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + beside + ": " + std::strerror(errno);
    return false;
  }
  // Flushed before the rename: otherwise a power cut could leave the final name on a file whose
  // bytes never reached the disk.
  const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
  // close may overwrite errno, so the reason is saved first.
  const int writeErrno = errno;
  ::close(fd);
  if (!written) {
    error = "cannot write " + beside + ": " + std::strerror(writeErrno);
    ::unlink(beside.c_str());
    return false;
  }
  if (::rename(beside.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(errno);
    ::unlink(beside.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace runner
