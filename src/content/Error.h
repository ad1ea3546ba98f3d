// The error every content check raises: file, field path and what is wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace content {

// A fault in a content file; the game prints it and exits with status 2.
class Error : public std::runtime_error {
 public:
  // path is the field path inside the file, empty when the fault concerns
  // the whole file (missing file, syntax error).
  Error(std::string file, std::string path, std::string problem);

  const std::string& file() const noexcept { return file_; }
  const std::string& path() const noexcept { return path_; }
  const std::string& problem() const noexcept { return problem_; }

 private:
  std::string file_;
  std::string path_;
  std::string problem_;
};

}  // namespace content
