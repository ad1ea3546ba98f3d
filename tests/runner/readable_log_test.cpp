// What a person reads (standard output and the log file) folds repeated
// lines; what the engine's log hands to a test keeps every one of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/core/Log.h"
#include "runner/Game.h"

namespace {

TEST(ReadableLog, StandardOutputAndTheLogFileFoldARunThatTestsSeeWhole) {
  // The process id keeps test runs side by side from sharing a directory.
  const std::filesystem::path state =
      std::filesystem::temp_directory_path() / ("commando-log-" + std::to_string(::getpid()));
  ::setenv("XDG_STATE_HOME", state.c_str(), 1);
  runner::Options o;
  o.headless = true;
  o.savePath = ":memory:";
  o.seed = 1;
  std::ostringstream out;
  std::size_t captured = 0;
  {
    runner::Game game(o, &out);
    eng::LogCapture capture(game.engine().log());
    eng::Log& log = game.engine().log();
    log.write("Equiped Weapon__2");
    // The first true is printed and the other 312 become one count line, while the pair of equal
    // lines after them stays written out, so a repeat that short is not folded.
    for (int i = 0; i < 313; ++i) log.write("true");
    log.write("I'm looking at nothing!");
    log.write("I'm looking at nothing!");
    log.write("Complete");
    // 1 + 313 + 2 + 1 lines make 317, with the run at indices 1 to 313. The count is copied out
    // since capture ends with the block.
    captured = capture.lines().size();
    EXPECT_EQ(capture.lines()[1], "true");
    EXPECT_EQ(capture.lines()[313], "true");
    game.flush();
  }
  const std::string expected =
      "Equiped Weapon__2\ntrue\n... repeated 312 times\nI'm looking at nothing!\nI'm looking at nothing!\nComplete\n";
  EXPECT_EQ(captured, 317u);
  EXPECT_EQ(out.str(), expected);
  std::ifstream file(state / "commando" / "log.txt");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), expected);
  ::unsetenv("XDG_STATE_HOME");
  // With an error code, a failed cleanup does not throw and fail the test.
  std::error_code ec;
  std::filesystem::remove_all(state, ec);
}

}  // namespace
