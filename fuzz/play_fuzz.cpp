// Runs arbitrary scripts against the real headless game, so that the checks of every
// command's words and the commands themselves are reached, not only the parser: a
// script is checked as `commando --script` checks it, and one that passes runs on a
// fresh game (save in memory, seed 1), at most kFrames frames in all. The run ends
// with exit status 0, 1 or 2, and a run that fails ends on one message line that
// names a line of the script and is at most the runner's longest message; anything
// else (another exception, a sanitizer report, a hang) is a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "runner/ScriptRunner.h"

namespace {

using fuzz::check;

// A second and a half of game time: enough for menus to open, adverts to load and a
// few shots, short enough for hundreds of runs a second.
constexpr std::uint64_t kFrames = 90;

int lineCount(std::string_view text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The game writes its log under XDG_STATE_HOME: a folder of this run's own.
  std::string pattern = (std::filesystem::temp_directory_path() / "commando-fuzz-play-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 0;
  ::setenv("XDG_STATE_HOME", pattern.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  runner::Options options;
  options.headless = true;
  options.savePath = ":memory:";
  options.seed = 1;
  std::ostringstream out;
  int status = -1;
  try {
    runner::ScriptRunner scripts([&] { return std::make_unique<runner::Game>(options, nullptr); }, out);
    scripts.setFrameBudget(kFrames);
    status = scripts.run(text);
  } catch (const std::exception& e) {
    fuzz::unexpected(e);
  }
  check(status >= 0 && status <= 2, "the exit status is 0, 1 or 2", std::to_string(status));
  if (status == 0) return 0;
  // The last line is the message of the failure.
  std::string output = out.str();
  check(!output.empty() && output.back() == '\n', "a failed run ends on a whole message line");
  output.pop_back();
  const std::string last = output.substr(output.rfind('\n') + 1);
  int line = 0;
  std::size_t used = 0;
  check(last.rfind("script:", 0) == 0, "the message names its line", last);
  try {
    line = std::stoi(last.substr(7), &used);
  } catch (const std::exception&) {
    fuzz::broken("the message names its line", last);
  }
  check(line >= 1 && line <= lineCount(text), "the message names a line of the script", last.substr(0, 80));
  check(last.compare(7 + used, 2, ": ") == 0, "the line number is followed by ': '", last.substr(0, 80));
  check(last.size() <= 7 + used + 2 + runner::ScriptRunner::kLongestMessage + 3, "the message is cut short",
        std::to_string(last.size()) + " bytes");
  return 0;
}
