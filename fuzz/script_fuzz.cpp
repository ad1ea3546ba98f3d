// Feeds arbitrary bytes to the headless script parser. It either splits them
// into lines of words, which written back out as a script parse to the same
// words, or throws runner::ScriptError naming a line of the input; anything
// else is reported as a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "runner/Script.h"

namespace {

using fuzz::check;

// The number of lines parseScript counts in text: a last line without a line
// end counts, nothing after the last line end does not.
int lineCount(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lines = 0;
  for (char c : text) lines += c == '\n';
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}

// A word written bare must not be empty, hold a separator, comment or quote,
// or start with what reads as a byte-order mark at the start of a script.
bool needsQuotes(const std::string& word) {
  return word.empty() || word.find_first_of(" \t#\"") != std::string::npos ||
         word.starts_with("\xEF\xBB\xBF");
}

// Writes the commands back as a script, one a line: every other word in
// quotes, the rest only where they must be; every other line ends in CRLF.
std::string writeBack(const std::vector<runner::ScriptLine>& lines) {
  std::string text;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::vector<std::string>& words = lines[n].words;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (i > 0) text += i % 2 ? "\t" : " ";
      const std::string& word = words[i];
      if (i % 2 == 0 && !needsQuotes(word)) {
        text += word;
        continue;
      }
      text += '"';
      for (char c : word) {
        if (c == '"' || c == '\\') text += '\\';
        text += c;
      }
      text += '"';
    }
    text += n % 2 ? "\r\n" : "\n";
  }
  return text;
}

void checkParsed(const std::vector<runner::ScriptLine>& lines, int count) {
  int previous = 0;
  for (const runner::ScriptLine& line : lines) {
    check(line.number > previous && line.number <= count, "line numbers out of order or past the end");
    previous = line.number;
    check(!line.words.empty(), "a command with no words");
    for (const std::string& word : line.words) {
      check(fuzz::isUtf8(word), "a word that is not well-formed UTF-8", word);
      check(!fuzz::hasControl(word, /*tabOk=*/true), "a word with a control character", word);
    }
  }
  std::vector<runner::ScriptLine> again;
  std::string written = writeBack(lines);
  try {
    again = runner::parseScript(written);
  } catch (const runner::ScriptError& e) {
    fuzz::broken("the words written back do not parse", std::string(e.what()) + "\n  script: " + written);
  }
  check(again.size() == lines.size(), "written back, the script has another number of commands", written);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    check(again[n].number == static_cast<int>(n) + 1, "written back, a command is on another line", written);
    check(again[n].words == lines[n].words, "written back, a command has other words", written);
  }
}

void checkError(const runner::ScriptError& e, int count) {
  fuzz::checkMessage(e.message, "ScriptError::message");
  check(e.line >= 1 && e.line <= count, "ScriptError names a line outside the script", e.what());
  check(e.what() == "line " + std::to_string(e.line) + ": " + e.message,
        "ScriptError::what() is not \"line N: message\"", e.what());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const int count = lineCount(text);
  std::vector<runner::ScriptLine> lines;
  try {
    lines = runner::parseScript(text);
  } catch (const runner::ScriptError& e) {
    checkError(e, count);
    return 0;
  } catch (const std::exception& e) {
    fuzz::unexpected(e);
  }
  checkParsed(lines, count);
  return 0;
}
