// Splitting headless scripts into lines of words, and every kind of fault.
#include "runner/Script.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace runner {

void PrintTo(const ScriptLine& line, std::ostream* out) {
  *out << line.number << ":";
  for (const std::string& w : line.words) *out << " [" << w << "]";
}

namespace {

// One script and the lines it must split into. The name becomes part of the test's name, so it
// must be unique in the table and hold only letters, digits and underscores.
struct SplitCase {
  const char* name;
  std::string text;
  std::vector<ScriptLine> lines;
};

class SplitScripts : public ::testing::TestWithParam<SplitCase> {};

// Compares whole lines, numbers as well as words, so a right split with a wrong line number fails
// too.
TEST_P(SplitScripts, IntoNumberedWords) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(parseScript(c.text), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitScripts,
    ::testing::Values(
        SplitCase{"empty", "", {}},
        SplitCase{"words", "click Canvas/Menu/Play\n", {{1, {"click", "Canvas/Menu/Play"}}}},
        SplitCase{"spaces_and_tabs", " \tframes \t 10  \n", {{1, {"frames", "10"}}}},
        SplitCase{"no_final_newline", "frames 1\nquit", {{1, {"frames", "1"}}, {2, {"quit"}}}},
        SplitCase{"blank_and_comment_lines_keep_numbers", "# setup\n\n   \nframes 2\n  # note\nquit\n",
                  {{4, {"frames", "2"}}, {6, {"quit"}}}},
        SplitCase{"comment_after_words", "frames 2 # wait a bit\n", {{1, {"frames", "2"}}}},
        SplitCase{"comment_ends_a_word", "frames 2#x\n", {{1, {"frames", "2"}}}},
        SplitCase{"quoted_word", "click \"label:Play Now\"\n", {{1, {"click", "label:Play Now"}}}},
        SplitCase{"quoted_hash_is_text", "expect-text A \"#1 in # ranks\"\n", {{1, {"expect-text", "A", "#1 in # ranks"}}}},
        SplitCase{"empty_quoted_word", "type Field \"\"\n", {{1, {"type", "Field", ""}}}},
        SplitCase{"escapes_in_quotes", R"(print "a \"b\" c\\d")", {{1, {"print", R"(a "b" c\d)"}}}},
        SplitCase{"backslash_outside_quotes", R"(print C:\dir\n)", {{1, {"print", R"(C:\dir\n)"}}}},
        SplitCase{"quote_then_comment", "print \"x\"# done\n", {{1, {"print", "x"}}}},
        SplitCase{"tab_inside_quotes", "type F \"a\tb\"\n", {{1, {"type", "F", "a\tb"}}}},
        SplitCase{"crlf", "frames 1\r\nquit\r\n", {{1, {"frames", "1"}}, {2, {"quit"}}}},
        SplitCase{"bom", "\xEF\xBB\xBF" "frames 1\n", {{1, {"frames", "1"}}}},
        SplitCase{"utf8_text", "expect-text L \"Paramètres — ok\"\n", {{1, {"expect-text", "L", "Paramètres — ok"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A script that must be refused. The message is kept without its line number, because the test
// checks the number by itself and then builds the full what() text from both.
struct FaultCase {
  const char* name;
  std::string text;
  int line;
  const char* message;
};

class ScriptFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ScriptFaults, NameLineAndColumn) {
  const FaultCase& c = GetParam();
  try {
    // If nothing is thrown, FAIL ends the test here. The handler takes only ScriptError; an
    // exception of another type goes on to GoogleTest, which reports it as a failure.
    parseScript(c.text);
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(std::string(e.what()), "line " + std::to_string(c.line) + ": " + c.message);
  }
}

// Columns start at 1 and count characters, not bytes: in `print "é\q"` the quote is at 7, the é at
// 8 and the backslash at 9, though é takes two bytes. An open quote is reported where it was
// opened, not where the line ends. The script with a zero byte is built with an explicit length,
// since a plain literal would stop at that byte.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptFaults,
    ::testing::Values(
        FaultCase{"unterminated_quote", "frames 1\nclick \"label:Play\n", 2,
                  "unterminated quote (opened at column 7)"},
        FaultCase{"unterminated_after_escape", "print \"abc\\\n", 1, "unterminated quote (opened at column 7)"},
        FaultCase{"escaped_closing_quote", "print \"abc\\\"\n", 1, "unterminated quote (opened at column 7)"},
        FaultCase{"quote_inside_word", "click label:\"Play Now\"\n", 1,
                  "quote inside a word at column 13 (put the whole word in quotes)"},
        FaultCase{"quote_at_word_end", "print abc\"\n", 1,
                  "quote inside a word at column 10 (put the whole word in quotes)"},
        FaultCase{"text_after_closing_quote", "print \"a\"b\n", 1,
                  "text right after a closing quote at column 10 (put a space between words)"},
        FaultCase{"two_quoted_words_touching", "print \"a\"\"b\"\n", 1,
                  "text right after a closing quote at column 10 (put a space between words)"},
        FaultCase{"bad_escape", "\n\nprint \"a\\nb\"\n", 3,
                  "bad escape '\\n' at column 9 (inside quotes only \\\" and \\\\ are escapes)"},
        FaultCase{"bad_escape_of_letter_after_utf8", "print \"é\\q\"\n", 1,
                  "bad escape '\\q' at column 9 (inside quotes only \\\" and \\\\ are escapes)"},
        FaultCase{"control_character", "frames 1\x07\n", 1, "control character 0x07 at column 9"},
        FaultCase{"lone_carriage_return", "frames 1\rquit\n", 1, "control character 0x0d at column 9"},
        FaultCase{"nul_byte", std::string("quit\0x", 6), 1, "control character 0x00 at column 5"},
        FaultCase{"invalid_utf8", "print \"\xff\"\n", 1, "text that is not UTF-8 at column 8"},
        FaultCase{"overlong_utf8", "print \xc0\xaf\n", 1, "text that is not UTF-8 at column 7"},
        FaultCase{"truncated_utf8", "print \xe2\x82", 1, "text that is not UTF-8 at column 7"},
        FaultCase{"surrogate_utf8", "print \xed\xa0\x80\n", 1, "text that is not UTF-8 at column 7"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runner
