// Splitting a headless script into lines of words.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

// One command of a script: its 1-based line number in the file and its words.
struct ScriptLine {
  int number = 0;
  std::vector<std::string> words;

  bool operator==(const ScriptLine&) const = default;
};

// A script that cannot be split into words. what() reads "line N: message";
// the runner prints it and exits with status 2.
struct ScriptError : std::runtime_error {
  ScriptError(int line, std::string message);

  int line;
  std::string message;
};

// Splits text into commands, one a line. Words are separated by spaces or
// tabs; '#' outside double quotes starts a comment that runs to the end of
// the line; a word in double quotes may hold spaces, tabs and '#', and inside
// quotes \" stands for a quote and \\ for a backslash (a backslash outside
// quotes is an ordinary character). Lines with no words are left out. Line
// ends may be LF or CRLF, and a UTF-8 byte-order mark at the start is
// skipped. Throws ScriptError for an unterminated quote, a quote inside or
// right after a word, any other escape, a control character, or bytes that
// are not UTF-8.
std::vector<ScriptLine> parseScript(std::string_view text);

}  // namespace runner
