/*
 * Turns the text of a script into numbered lines of words. parseScript cuts off one line at a time
 * and gives it to a LineSplitter, which first checks the characters of the whole line and then
 * takes words from left to right. The word readers share one byte index, passed by reference, and
 * leave it just past the word they took. The first fault throws a ScriptError with line and
 * column, so a caller gets either the whole script or nothing.
 */
#include "runner/Script.h"

#include <cstdio>

namespace runner {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a
// well-formed one (overlong forms, surrogates and values past U+10FFFF are
// rejected).
std::size_t utf8Length(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // Bounds for the second byte, narrowed below for four lead bytes. E0 80 80 is overlong and fails
  // because 80 is below A0; ED A0 80 would be the surrogate U+D800 and fails because A0 is above
  // 9F.
  unsigned char low = 0x80, high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
  }
  return length;
}

// Splits one line (without its line end) into words.
class LineSplitter {
 public:
  LineSplitter(int number, std::string_view line) : number_(number), line_(line) {}

  std::vector<std::string> split() {
    // Has to come first: the code after it relies on valid UTF-8, such as the escape message that
    // asks for a character's length.
    checkCharacters();
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
      while (i < line_.size() && isBlank(line_[i])) ++i;
      if (i == line_.size() || line_[i] == '#') break;
      words.push_back(line_[i] == '"' ? quotedWord(i) : plainWord(i));
    }
    return words;
  }

 private:
  [[noreturn]] void fail(const std::string& message) const { throw ScriptError(number_, message); }

  // Column of byte i, counted in characters from 1.
  std::size_t column(std::size_t i) const {
    std::size_t col = 1;
    for (std::size_t k = 0; k < i && k < line_.size(); ++k) {
      // Continuation bytes (10xxxxxx) do not count. In "é x" the x is byte 3, but its column is 3
      // as well, counted from 1, since é takes two bytes and one column.
      if ((static_cast<unsigned char>(line_[k]) & 0xc0) != 0x80) ++col;
    }
    return col;
  }

  std::string at(std::size_t i) const { return "at column " + std::to_string(column(i)); }

  void checkCharacters() const {
    for (std::size_t i = 0; i < line_.size();) {
      auto c = static_cast<unsigned char>(line_[i]);
      if ((c < 0x20 && c != '\t') || c == 0x7f) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02x", c);
        fail("control character " + std::string(code) + " " + at(i));
      }
      std::size_t length = utf8Length(line_, i);
      if (length == 0) fail("text that is not UTF-8 " + at(i));
      i += length;
    }
  }

  std::string plainWord(std::size_t& i) const {
    std::string word;
    // A '#' ends the word as a blank does, so "wait#note" gives "wait" and the rest is a comment.
    while (i < line_.size() && !isBlank(line_[i]) && line_[i] != '#') {
      if (line_[i] == '"') fail("quote inside a word " + at(i) + " (put the whole word in quotes)");
      word += line_[i++];
    }
    return word;
  }

  // Called with i on the opening quote, whose position is kept for the error message. A pair of
  // quotes with nothing between gives an empty word, which still counts as an argument.
  std::string quotedWord(std::size_t& i) const {
    std::size_t open = i++;
    std::string word;
    while (true) {
      if (i >= line_.size()) fail("unterminated quote (opened " + at(open) + ")");
      char c = line_[i];
      if (c == '"') break;
      if (c == '\\') {
        if (i + 1 >= line_.size()) fail("unterminated quote (opened " + at(open) + ")");
        char next = line_[i + 1];
        if (next != '"' && next != '\\') {
          // A tab (the one control character a line may hold) is shown as \t.
          std::string escape = "\\";
          escape += next == '\t' ? std::string("t") : line_.substr(i + 1, utf8Length(line_, i + 1));
          fail("bad escape '" + escape + "' " + at(i) + " (inside quotes only \\\" and \\\\ are escapes)");
        }
        word += next;
        i += 2;
        continue;
      }
      word += c;
      ++i;
    }
    ++i;
    if (i < line_.size() && !isBlank(line_[i]) && line_[i] != '#') {
      fail("text right after a closing quote " + at(i) + " (put a space between words)");
    }
    return word;
  }

  int number_;
  std::string_view line_;
};

}  // namespace

// The base class is initialised before the members, so text is still whole when what() is built
// and is moved from only afterwards.
ScriptError::ScriptError(int lineNumber, std::string text)
    : std::runtime_error("line " + std::to_string(lineNumber) + ": " + text),
      line(lineNumber),
      message(std::move(text)) {}

std::vector<ScriptLine> parseScript(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<ScriptLine> lines;
  int number = 0;
  while (!text.empty()) {
    ++number;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::vector<std::string> words = LineSplitter(number, line).split();
    // Lines without words are dropped but still counted, so the numbers match the file.
    if (!words.empty()) lines.push_back(ScriptLine{number, std::move(words)});
  }
  return lines;
}

}  // namespace runner
