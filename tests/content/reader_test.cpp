// The generic reader: typed reads, paths in messages, unknown and duplicate
// keys, syntax errors.
#include "content/Reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace content {
namespace {

// Parses text as "t.json" and runs read on its root; returns the error's
// one-line message, or "" when reading succeeded.
std::string errorOf(const std::string& text, const std::function<void(const Value&)>& read) {
  // Parsing and reading share one try, so syntax errors and failed reads reach the table the same
  // way. Only Error is caught; an exception of another type goes on to the test framework and
  // fails the case.
  try {
    Document document = Document::parse("t.json", text);
    read(document.root());
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

struct ReadCase {
  // Becomes the end of the test's name through the generator that closes the table, so it must be
  // unique there and hold only letters, digits and underscores.
  const char* name;
  const char* json;
  std::function<void(const Value&)> read;
  const char* message;  // "" when the read must succeed
};

// The first fault ends the read, so the order of these calls decides which message a row gets.
// Many rows leave "levels" empty, a fault in itself, and still expect the message about "count" or
// "speed", which are read earlier. The list of known fields in the unknown-field message follows
// this order too.
void readSettings(const Value& v) {
  v.asObject([](Fields& f) {
    f.integer("count", {0, 10});
    // A whole number passes as a number: the valid row gives 1. Optional covers only an absent
    // key; a key that is present with null is a type error.
    f.optionalNumber("speed", {0.5, 2.0});
    f.optionalBoolean("snow");
    f.optionalString("name");
    f.arrayOf("levels", {1, 3}, [](const Value& level) {
      // Faults in here carry the element's index, counted from 0: enemies 0 in the second element
      // is reported at levels[1].enemies. Each element is checked for unknown keys against its own
      // fields, not the root's.
      return level.asObject([](Fields& l) { return l.integer("enemies", {1, 99}); });
    });
  });
}

class ReaderCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReaderCases, ReportsFileFieldPathAndProblem) {
  const ReadCase& c = GetParam();
  // The whole message has to match, so the rows for syntax errors also pin the wording of the JSON
  // parser and change with it.
  EXPECT_EQ(errorOf(c.json, c.read), c.message);
}

// Columns count from 1 and point at the offending character, or one past the end: {"count": 1, is
// 12 characters long, so its missing rest is at column 13. 18446744073709551615 is 2^64 - 1, which
// would turn into -1 as a signed 64-bit integer; the row expects its digits unchanged. The nested
// duplicate has no "count" at all, yet the duplicate is what gets reported, so that check comes
// before the first field is read.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderCases,
    ::testing::Values(
        ReadCase{"valid", R"({"count": 3, "speed": 1, "snow": true, "name": "x", "levels": [{"enemies": 5}]})",
                 readSettings, ""},
        ReadCase{"optional_fields_absent", R"({"count": 0, "levels": [{"enemies": 1}]})", readSettings, ""},
        ReadCase{"integer_wrong_type", R"({"count": "3", "levels": []})", readSettings,
                 "t.json: count: expected an integer, found a string"},
        ReadCase{"integer_with_fraction", R"({"count": 2.5, "levels": []})", readSettings,
                 "t.json: count: expected an integer, found 2.5"},
        ReadCase{"integer_above_range", R"({"count": 11, "levels": []})", readSettings,
                 "t.json: count: expected an integer from 0 to 10, found 11"},
        ReadCase{"integer_below_range", R"({"count": -1, "levels": []})", readSettings,
                 "t.json: count: expected an integer from 0 to 10, found -1"},
        ReadCase{"integer_beyond_64_bits", R"({"count": 18446744073709551615, "levels": []})", readSettings,
                 "t.json: count: expected an integer from 0 to 10, found 18446744073709551615"},
        ReadCase{"number_out_of_range", R"({"count": 1, "speed": 2.25, "levels": []})", readSettings,
                 "t.json: speed: expected a number from 0.5 to 2, found 2.25"},
        ReadCase{"number_wrong_type", R"({"count": 1, "speed": null, "levels": []})", readSettings,
                 "t.json: speed: expected a number, found null"},
        ReadCase{"bool_wrong_type", R"({"count": 1, "snow": 1, "levels": []})", readSettings,
                 "t.json: snow: expected true or false, found a number"},
        ReadCase{"empty_string", R"({"count": 1, "name": "", "levels": []})", readSettings,
                 "t.json: name: expected a non-empty string"},
        ReadCase{"missing_field", R"({"levels": [{"enemies": 1}]})", readSettings,
                 "t.json: missing field \"count\""},
        ReadCase{"missing_field_with_misspelling", R"({"cuont": 1, "levels": []})", readSettings,
                 "t.json: missing field \"count\" (is \"cuont\" a misspelling?)"},
        ReadCase{"unknown_field", R"({"count": 1, "levels": [{"enemies": 1}], "sped": 1})", readSettings,
                 "t.json: sped: unknown field (known fields: count, speed, snow, name, levels)"},
        ReadCase{"unknown_field_in_array_element", R"({"count": 1, "levels": [{"enemies": 1}, {"enemies": 2, "boss": 1}]})",
                 readSettings, "t.json: levels[1].boss: unknown field (known fields: enemies)"},
        ReadCase{"nested_path", R"({"count": 1, "levels": [{"enemies": 1}, {"enemies": 0}]})", readSettings,
                 "t.json: levels[1].enemies: expected an integer from 1 to 99, found 0"},
        ReadCase{"array_too_short", R"({"count": 1, "levels": []})", readSettings,
                 "t.json: levels: expected at least 1 element, found 0"},
        ReadCase{"array_too_long", R"({"count": 1, "levels": [{"enemies": 1}, {"enemies": 1}, {"enemies": 1}, {"enemies": 1}]})",
                 readSettings, "t.json: levels: expected at most 3 elements, found 4"},
        ReadCase{"array_wrong_type", R"({"count": 1, "levels": {}})", readSettings,
                 "t.json: levels: expected an array, found an object"},
        ReadCase{"root_not_object", R"([1, 2])", readSettings, "t.json: expected an object, found an array"},
        ReadCase{"key_needing_quotes_in_path", R"({"menu.play": 5})",
                 [](const Value& v) {
                   // The key holds a dot, so the path puts it in brackets and quotes; written
                   // plainly it would look like "play" inside "menu". The string itself is
                   // dropped, as only the throw matters.
                   for (const auto& [key, value] : v.asEntries({1, 1})) value.asString();
                 },
                 "t.json: [\"menu.play\"]: expected a string, found a number"},
        ReadCase{"duplicate_strings", R"(["a", "b", "a"])",
                 [](const Value& v) { v.asStrings({0, 5}, Empty::Rejected, Duplicates::Rejected); },
                 "t.json: [2]: \"a\" appears twice (also at [0])"},
        ReadCase{"duplicate_key", R"({"count": 1, "count": 2, "levels": []})", readSettings,
                 "t.json: count: field written twice"},
        ReadCase{"duplicate_key_nested", R"({"a": [1, {"b": [{}, {"c": 1, "c": 1}]}]})", readSettings,
                 "t.json: a[1].b[1].c: field written twice"},
        ReadCase{"syntax_error_line_and_column", "{\n  \"count\": 1,\n  oops\n}", readSettings,
                 "t.json: line 3, column 3: syntax error while parsing object key - invalid literal; "
                 "expected string literal"},
        ReadCase{"syntax_error_end_of_input", "{\"count\": 1,", readSettings,
                 "t.json: line 1, column 13: syntax error while parsing object key - unexpected end of "
                 "input; expected string literal"},
        ReadCase{"empty_file", "", readSettings,
                 "t.json: line 1, column 1: syntax error while parsing value - unexpected end of input; "
                 "expected '[', '{', or a literal"},
        ReadCase{"invalid_utf8", "{\"name\": \"\xff\"}", readSettings,
                 "t.json: line 1, column 11: syntax error while parsing value - invalid string: "
                 "ill-formed UTF-8 byte"},
        ReadCase{"comments_are_not_json", "{\"count\": 1 // two\n}", readSettings,
                 "t.json: line 1, column 13: syntax error while parsing object - invalid literal; "
                 "expected '}'"},
        ReadCase{"number_overflow", R"({"count": 1e400})", readSettings,
                 "t.json: number overflow parsing '1e400'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, ErrorKeepsItsPartsApart) {
  try {
    Document document = Document::parse("dir/x.json", R"({"a": {"b": [true]}})");
    document.root().asObject([](Fields& f) {
      // One element is within the count range of 0 to 4, so the fault comes from the element's
      // type and the path has to end in its index.
      f.object("a", [](Fields& a) { a.strings("b", {0, 4}); });
    });
    // FAIL records the failure and returns without throwing, so the catch below can't swallow it.
    // Without it a read that reported nothing would pass, since all the expectations are in the
    // catch.
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.file(), "dir/x.json");
    EXPECT_EQ(e.path(), "a.b[0]");
    EXPECT_EQ(e.problem(), "expected a string, found a boolean");
  }
}

TEST(Reader, ReadsValuesAndKeepsEntryOrder) {
  // The keys are in neither rising nor falling order, so a container that sorts them would give a,
  // m, z and fail.
  Document document = Document::parse("t.json", R"({"z": 1, "a": 2.5, "m": -3})");
  std::vector<std::string> keys;
  double sum = 0;
  for (const auto& [key, value] : document.root().asEntries({0, 10})) {
    keys.push_back(key);
    // This range bounds the value, while the one given to asEntries bounds the number of entries.
    // The sum is 1 + 2.5 - 3 = 0.5, so integers, fractions and negatives all have to come through.
    sum += value.asNumber({-10, 10});
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));
  EXPECT_DOUBLE_EQ(sum, 0.5);
}

TEST(Reader, QuotedEscapesControlCharactersAndShortensLongText) {
  EXPECT_EQ(inQuotes("a\"b\\c\n\x01"), R"("a\"b\\c\n\u0001")");
  std::string shown = inQuotes(std::string(200, 'x'));
  // The limit of 80 counts the text alone. With three dots and two quotes, 200 characters come out
  // as 85.
  EXPECT_EQ(shown, "\"" + std::string(80, 'x') + "...\"");
}

}  // namespace
}  // namespace content
