// Reading a whole file that the game or a player supplies (content, scripts) without
// letting the file decide how long that takes: only a regular file (links followed) of
// bounded size is read. A folder, a named pipe (which may never be written) or a device
// (/dev/zero never ends) is refused without reading a byte.
#pragma once

#include <cstddef>
#include <string>

namespace content {

struct FileRead {
  enum class Problem { None, Missing, Folder, NotRegular, TooLarge, Unreadable };
  Problem problem = Problem::None;
  // Why, in a few words ("is a named pipe or a device, not a regular file").
  std::string error;
};

// Reads the file at `path` into `text` when it is a regular file of at most `limit` bytes.
FileRead readRegularFile(const std::string& path, std::size_t limit, std::string& text);

}  // namespace content
