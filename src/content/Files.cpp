/*
 * Opens the path once and puts every later question to that descriptor, so the file that is
 * checked is also the file that is read. The kind and the reported size are judged before the
 * first read, and the loop then goes by the bytes that really arrive. A refusal comes back as a
 * value, and the caller's text is replaced only on success.
 */
#include "content/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace content {

namespace {

FileRead problem(FileRead::Problem kind, std::string error) { return {kind, std::move(error)}; }

}  // namespace

FileRead readRegularFile(const std::string& path, std::size_t limit, std::string& text) {
  // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return problem(FileRead::Problem::Missing, "file not found");
    return problem(FileRead::Problem::Unreadable, std::string("cannot open the file: ") + std::strerror(errno));
  }
  // Closes the descriptor on each of the returns below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return problem(FileRead::Problem::Unreadable, std::string("cannot read the file: ") + std::strerror(errno));
  }
  if (S_ISDIR(info.st_mode)) return problem(FileRead::Problem::Folder, "is a directory, expected a file");
  if (!S_ISREG(info.st_mode)) {
    return problem(FileRead::Problem::NotRegular, "is a named pipe, a socket or a device, not a regular file");
  }
  auto tooLarge = [&] {
    return problem(FileRead::Problem::TooLarge, "is larger than " + std::to_string(limit) + " bytes");
  };
  if (static_cast<std::size_t>(info.st_size) > limit) return tooLarge();
  // The file may grow while it is read: at most one byte past the limit is read.
  std::string read;
  // The extra byte lets a file of the reported size end without growing the buffer: 10 bytes get a
  // buffer of 11, so the read after them has room to return 0.
  read.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t have = 0;
  for (;;) {
    if (have == read.size()) {
      // A full buffer of limit + 1 bytes proves the file too long. With a limit of 100 and a
      // reported size of 40 the buffer grows 41, 82, 101.
      if (read.size() > limit) return tooLarge();
      read.resize(std::min(limit + 1, read.size() * 2));
    }
    const ssize_t n = ::read(fd, read.data() + have, read.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return problem(FileRead::Problem::Unreadable, std::string("cannot read the file: ") + std::strerror(errno));
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > limit) return tooLarge();
  read.resize(have);
  text = std::move(read);
  return {};
}

}  // namespace content
