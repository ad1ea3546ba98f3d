// The script runner's exit statuses and the core commands, on the real game.
#include <gtest/gtest.h>

#include <sstream>

#include "runner/ScriptRunner.h"

namespace {

// What one script run leaves behind: the runner's return value and all the text it wrote to its
// stream. The table below compares both exactly, so one extra line of output fails a case.
struct Outcome {
  int status;
  std::string out;
};

// Each call makes its own stream, options and runner, so one script's saves and output can't reach
// the next. The runner takes a function that makes the game rather than a game, and that function
// holds its own copy of the options.
Outcome runScript(const std::string& text) {
  std::ostringstream out;
  runner::Options o;
  o.headless = true;
  o.savePath = ":memory:";
  runner::ScriptRunner r([o] { return std::make_unique<runner::Game>(o, nullptr); }, out);
  const int status = r.run(text);
  return {status, out.str()};
}

}  // namespace

TEST(ScriptRunner, ExitStatusesAndMessagesNameTheLine) {
  struct Case {
    const char* script;
    int status;
    const char* output;
  };
  // Status 0 means the script ran through, 1 that an expectation or a target failed while running,
  // and 2 that the script itself was refused. Blank lines count, so `bogus` after an empty line is
  // reported as script:3. Numbers too large for their type, such as 1e39 for a float, are refused
  // rather than rounded or wrapped.
  const Case cases[] = {
      {"frames 2\nexpect-scene Main\n", 0, ""},
      {"frames 2\nexpect-scene Gameplay\n", 1, "script:2: expected scene Gameplay, found Main\n"},
      {"frames 2\n\nbogus 1\n", 2, "script:3: unknown command 'bogus'\n"},
      {"frames x\n", 2, "script:1: expected a whole number from 0 to 86400000, found 'x'\n"},
      {"frames 86400001\n", 2, "script:1: expected a whole number from 0 to 86400000, found '86400001'\n"},
      {"seconds 1e300\n", 2, "script:1: expected seconds, from 0 to 86400, found '1e300'\n"},
      {"seconds 3e17\n", 2, "script:1: expected seconds, from 0 to 86400, found '3e17'\n"},
      {"seconds -1\n", 2, "script:1: expected seconds, from 0 to 86400, found '-1'\n"},
      {"axis Horizontal 2\n", 2, "script:1: expected a number from -1 to 1, found '2'\n"},
      {"hurt 1e300\n", 2, "script:1: expected a number from 0 to 1000000, found '1e300'\n"},
      {"frames\n", 2, "script:1: wrong number of arguments for 'frames'\n"},
      {"set K int 99999999999\n", 2,
       "script:1: expected a whole number from -2147483648 to 2147483647, found '99999999999'\n"},
      {"set K float 1e39\n", 2, "script:1: expected a number from -3.4028234663852886e+38 to 3.4028234663852886e+38, found '1e39'\n"},
      {"frames 2\nclick Canvas/Nope\n", 1, "script:2: no object at Canvas/Nope\n"},
      {"frames 2\nclick Canvas/Counters\n", 1, "script:2: Canvas/Counters is not a button\n"},
      {"expect-log \"never\"\n", 1, "script:1: expected the log line \"never\", found none\n"},
  };
  for (const Case& c : cases) {
    const Outcome r = runScript(c.script);
    EXPECT_EQ(r.status, c.status) << c.script;
    EXPECT_EQ(r.out, c.output) << c.script;
  }
}

TEST(ScriptRunner, SyntaxErrorsStopTheScriptBeforeAnythingRuns) {
  const Outcome r = runScript("set A int 1\nprint-save\nframes \"unterminated\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out.find("A=int:1"), std::string::npos);
  EXPECT_NE(r.out.find("script:3:"), std::string::npos);
}

TEST(ScriptRunner, SaveCommandsPrintSortedTypedValues) {
  // The keys are set in the order b, a, c and printed as a, b, c. A key that was never set prints
  // as absent, and `expect-save` takes the same word.
  const Outcome r = runScript(
      "set b float 0.11\nset a string \"two words\"\nset c int -3\nprint-save\nprint-save zz\n"
      "expect-save b 0.11\nexpect-save zz absent\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "a=string:two words\nb=float:0.11\nc=int:-3\nzz=absent\n");
}

TEST(ScriptRunner, LabelPathsFindVisibleTextAndQuitEndsTheRun) {
  const Outcome r = runScript("frames 2\nexpect-text label:Coins Coins\nprint Canvas/Counters/Coins/Value\nquit\nbogus-is-never-run 1\n");
  EXPECT_EQ(r.status, 2) << "unknown commands are found before the run";
  // Here the line after `quit` is a known command, so the script passes the check made before the
  // run. Only `print` writes anything; the `expect-text` that holds is silent.
  const Outcome ok = runScript("frames 2\nexpect-text label:Coins Coins\nprint Canvas/Counters/Coins/Value\nquit\nframes 1\n");
  EXPECT_EQ(ok.status, 0) << ok.out;
  EXPECT_EQ(ok.out, "100\n");
}
