// Loading the game's content directory: the shipped files, and one broken
// file at a time in an otherwise valid fixture directory.
#include "content/GameContent.h"
#include "content/Reader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace content {
namespace {

namespace fs = std::filesystem;

// A fresh directory holding a valid set of content files, removed afterwards.
class ContentDir {
 public:
  // Copies the shipped files first and then replaces three of them with small ones whose values
  // the tests can spell out. The remaining files keep their shipped contents, so a fault in one of
  // those would make the fixture fail to load as well.
  ContentDir() {
    // Start from the shipped files, so that a file added later is there too.
    for (const auto& entry : fs::directory_iterator(COMMANDO_CONTENT_DIR))
      if (entry.path().extension() == ".json") fs::copy_file(entry.path(), tmp_.path() / entry.path().filename());
    // These writes must follow the copying: write() replaces a file that is already there, while
    // fs::copy_file fails when its target exists.
    write("ads.json", R"({"banner": ["b1"], "interstitial": ["i1", "i2"], "rewarded": ["r1"]})");
    // The addresses are made to differ in form: one carries a query and a fragment, another a
    // port. The fixture loads only if those parts are accepted.
    write("links.json", R"({
      "storePage": "https://store.example.com/app",
      "privacyPolicy": "https://example.com/privacy",
      "moreGames": "https://example.com/games?from=commando#top",
      "socialPage": "https://social.example.com:8443/commando"
    })");
    // Two languages are the fewest a texts file may have, and both hold the same keys because a
    // key missing from either one is refused.
    write("texts.json", R"({
      "en": {"menu.play": "Play", "common.back": "Back"},
      "fr": {"menu.play": "Jouer", "common.back": "Retour"}
    })");
  }

  // Replaces the whole file. Binary mode keeps line ends as given, and the temporary stream closes
  // at the end of the statement, so the text is on disk before a following load reads it.
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(tmp_.path() / name, std::ios::binary) << text;
  }
  std::string dir() const { return tmp_.path().string(); }
  // The full path inside the fixture directory, which is also the form in which a load error names
  // its file.
  std::string file(const std::string& name) const { return tmp_.file(name); }

 private:
  testsupport::TempDir tmp_{"commando-content"};
};

TEST(GameContent, ShippedContentLoads) {
  // The checks on the shipped files stay loose, with no ad-unit ids or texts spelt out, so that
  // content can be edited without touching this test.
  GameContent game = load(COMMANDO_CONTENT_DIR);
  EXPECT_FALSE(game.ads.interstitial.empty());
  EXPECT_FALSE(game.ads.rewarded.empty());
  EXPECT_TRUE(game.texts.offers("en"));
  EXPECT_GE(game.texts.languages().size(), 2u);
  // webAddressProblem gives no value for an accepted address and a description of the problem
  // otherwise.
  EXPECT_EQ(webAddressProblem(game.links.storePage), std::nullopt);
}

TEST(GameContent, FixtureLoadsWithItsValues) {
  ContentDir dir;
  GameContent game = load(dir.dir());
  EXPECT_EQ(game.ads.banner, (std::vector<std::string>{"b1"}));
  EXPECT_EQ(game.ads.interstitial, (std::vector<std::string>{"i1", "i2"}));
  EXPECT_EQ(game.ads.rewarded, (std::vector<std::string>{"r1"}));
  EXPECT_EQ(game.links.moreGames, "https://example.com/games?from=commando#top");
  EXPECT_EQ(game.texts.text("fr", "menu.play"), "Jouer");
  // The expected order is both the order in the file and the alphabetical one, so this line does
  // not tell the two apart.
  EXPECT_EQ(game.texts.languages(), (std::vector<std::string>{"en", "fr"}));
}

TEST(GameContent, EmptyAdArraysAreAllowed) {
  ContentDir dir;
  // An empty list is accepted, but the field itself has to be there: the "missing_ad_kind" case
  // below leaves one out and is refused.
  dir.write("ads.json", R"({"banner": [], "interstitial": [], "rewarded": []})");
  GameContent game = load(dir.dir());
  EXPECT_TRUE(game.ads.banner.empty());
  EXPECT_TRUE(game.ads.interstitial.empty());
  EXPECT_TRUE(game.ads.rewarded.empty());
}

TEST(GameContent, TextFallsBackToEnglishThenToTheKey) {
  ContentDir dir;
  // Takes the texts out of the loaded content, whose other parts are gone at the end of this line.
  Texts texts = load(dir.dir()).texts;
  EXPECT_EQ(texts.text("fr", "common.back"), "Retour");
  // Loading insists that each language has the same keys, so the fallback to English is reached
  // through "de", a language the fixture does not have. A key that English lacks too comes back as
  // the key itself.
  EXPECT_EQ(texts.text("de", "common.back"), "Back");
  EXPECT_EQ(texts.text("fr", "no.such.key"), "no.such.key");
}

// One replaced or removed file and the single error it must cause. Path and problem are both
// compared in full.
struct BrokenCase {
  const char* name;
  const char* file;  // the file replaced in the valid fixture, or removed when text is null
  const char* text;
  const char* path;  // expected field path, "" for a whole-file fault
  const char* problem;
};

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

// Builds a fresh valid directory for each case and spoils one file in it, so the error can be tied
// to that file. FAIL() returns without throwing and is not caught by the handler below.
TEST_P(BrokenContent, ErrorNamesFileFieldAndProblem) {
  const BrokenCase& c = GetParam();
  ContentDir dir;
  if (c.text == nullptr) {
    fs::remove(dir.file(c.file));
  } else {
    dir.write(c.file, c.text);
  }
  try {
    load(dir.dir());
    FAIL() << "loaded without error";
  } catch (const Error& e) {
    EXPECT_EQ(e.file(), dir.file(c.file));
    EXPECT_EQ(e.path(), c.path);
    EXPECT_EQ(e.problem(), c.problem);
    std::string where = dir.file(c.file) + ": " + (*c.path ? std::string(c.path) + ": " : "");
    EXPECT_EQ(std::string(e.what()), where + c.problem);
    // An error has to fit on one line even when the offending value holds a line break. The
    // "url_with_newline" case does, and its message shows the break as a backslash and an n.
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
  }
}

// Joins string literals, so the argument must be a literal itself. It lands unescaped inside JSON
// text, which means a backslash sequence in it is read by the JSON parser. The other three
// addresses are valid, leaving storePage as the fault.
#define LINKS(store) \
  "{\"storePage\": \"" store "\", \"privacyPolicy\": \"https://a.example\", \"moreGames\": \"https://a.example\", \"socialPage\": \"https://a.example\"}"

// A wrong value is reported at its own path, a missing field at the object that should hold it,
// which is "" for the top level. Text keys contain dots, so their paths use brackets, as in
// fr["menu.play"]. Columns count from 1: in {"banner": ["b1",]} the stray bracket is character 18.
// The syntax error also quotes the JSON library's own wording, which may change with the library.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    ::testing::Values(
        BrokenCase{"missing_file", "links.json", nullptr, "", "file not found"},
        BrokenCase{"syntax_error", "ads.json", "{\"banner\": [\"b1\",]}", "",
                   "line 1, column 18: syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal"},
        BrokenCase{"wrong_type_in_array", "ads.json", R"({"banner": [], "interstitial": ["a", "b", 7], "rewarded": []})",
                   "interstitial[2]", "expected a string, found a number"},
        BrokenCase{"array_not_array", "ads.json", R"({"banner": "b1", "interstitial": [], "rewarded": []})",
                   "banner", "expected an array, found a string"},
        BrokenCase{"missing_ad_kind", "ads.json", R"({"banner": [], "interstitial": []})", "",
                   "missing field \"rewarded\""},
        BrokenCase{"unknown_field", "ads.json", R"({"banner": [], "interstitial": [], "rewarded": [], "video": []})",
                   "video", "unknown field (known fields: banner, interstitial, rewarded)"},
        BrokenCase{"misspelt_field", "ads.json", R"({"banner": [], "intersitial": [], "rewarded": []})", "",
                   "missing field \"interstitial\" (is \"intersitial\" a misspelling?)"},
        BrokenCase{"duplicate_ad_id", "ads.json", R"({"banner": [], "interstitial": ["x", "y", "x"], "rewarded": []})",
                   "interstitial[2]", "\"x\" appears twice (also at interstitial[0])"},
        BrokenCase{"empty_ad_id", "ads.json", R"({"banner": [""], "interstitial": [], "rewarded": []})",
                   "banner[0]", "expected a non-empty string"},
        BrokenCase{"ad_id_with_space", "ads.json", R"({"banner": [], "interstitial": [], "rewarded": ["a b"]})",
                   "rewarded[0]", "ad-unit id \"a b\" may hold only visible ASCII characters"},
        BrokenCase{"url_file_scheme", "links.json", LINKS("file:///etc/passwd"), "storePage",
                   "web address \"file:///etc/passwd\" must start with https://"},
        BrokenCase{"url_plain_http", "links.json", LINKS("http://example.com/games"), "storePage",
                   "web address \"http://example.com/games\" must use https://, not plain http://"},
        BrokenCase{"url_javascript", "links.json", LINKS("javascript:alert(1)"), "storePage",
                   "web address \"javascript:alert(1)\" must start with https://"},
        BrokenCase{"url_with_space", "links.json", LINKS("https://a b"), "storePage",
                   "web address \"https://a b\" contains whitespace or a control character"},
        BrokenCase{"url_with_newline", "links.json", LINKS("https://a.example/\\nrm"), "storePage",
                   "web address \"https://a.example/\\nrm\" contains whitespace or a control character"},
        BrokenCase{"url_not_string", "links.json",
                   R"({"storePage": 5, "privacyPolicy": "", "moreGames": "", "socialPage": ""})", "storePage",
                   "expected a string, found a number"},
        BrokenCase{"url_missing", "links.json",
                   R"({"storePage": "https://a.example", "moreGames": "https://a.example", "socialPage": "https://a.example"})",
                   "", "missing field \"privacyPolicy\""},
        BrokenCase{"texts_missing_translation", "texts.json",
                   R"({"en": {"menu.play": "Play", "common.back": "Back"}, "fr": {"menu.play": "Jouer"}})", "fr",
                   "missing text \"common.back\" (defined in \"en\")"},
        BrokenCase{"texts_key_only_in_other_language", "texts.json",
                   R"({"en": {"menu.play": "Play"}, "fr": {"menu.play": "Jouer", "menu.quit": "Quitter"}})", "en",
                   "missing text \"menu.quit\" (defined in \"fr\")"},
        BrokenCase{"texts_without_english", "texts.json",
                   R"({"fr": {"menu.play": "Jouer"}, "de": {"menu.play": "Spielen"}})", "",
                   "missing language \"en\", which every other language falls back to"},
        BrokenCase{"texts_single_language", "texts.json", R"({"en": {"menu.play": "Play"}})", "",
                   "expected at least 2 entries, found 1"},
        BrokenCase{"texts_bad_language_code", "texts.json",
                   R"({"en": {"menu.play": "Play"}, "french": {"menu.play": "Jouer"}})", "french",
                   "not a language code (expected two or three letters such as \"en\", optionally with subtags "
                   "such as \"pt-BR\")"},
        BrokenCase{"texts_text_not_string", "texts.json",
                   R"({"en": {"menu.play": "Play"}, "fr": {"menu.play": ["Jouer"]}})", "fr[\"menu.play\"]",
                   "expected a string, found an array"},
        BrokenCase{"texts_empty_text", "texts.json", R"({"en": {"menu.play": "Play"}, "fr": {"menu.play": ""}})",
                   "fr[\"menu.play\"]", "expected a non-empty string"},
        BrokenCase{"texts_bad_key", "texts.json", R"({"en": {"menu play": "Play"}, "fr": {"menu play": "Jouer"}})",
                   "en[\"menu play\"]", "text key may hold only letters, digits, '.', '_' and '-'"},
        BrokenCase{"missions_too_few", "missions.json", R"({"missions": [{"enemies": 3}]})", "missions",
                   "expected 16 elements, found 1"},
        BrokenCase{"missions_no_enemies", "missions.json",
                   R"({"missions": [{"enemies": 0},{"enemies": 1},{"enemies": 1},{"enemies": 1},{"enemies": 1},
                     {"enemies": 1},{"enemies": 1},{"enemies": 1},{"enemies": 1},{"enemies": 1},{"enemies": 1},
                     {"enemies": 1},{"enemies": 1},{"enemies": 1},{"enemies": 1},{"enemies": 1}]})",
                   "missions[0].enemies", "expected an integer from 1 to 100, found 0"},
        BrokenCase{"texts_duplicate_language", "texts.json",
                   R"({"en": {"a": "A"}, "fr": {"a": "A"}, "en": {"a": "B"}})", "en", "field written twice"}),
    [](const auto& info) { return std::string(info.param.name); });

#undef LINKS

// Loading (what --check-content does) reads the briefings against the
// missions: a briefing whose words contradict its mission's total is refused.
TEST(GameContent, ABriefingThatContradictsItsMissionsTotalIsRefused) {
  ContentDir dir;
  // Reads the fixture's copy of the shipped briefings, since the constructor does not replace that
  // file.
  std::ifstream in(dir.file("briefings.json"));
  // The extra parentheses round the first iterator keep the compiler from taking this line as a
  // function declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string agreed = "Fourteen guards cover the pillars";
  // Stops here if the shipped wording has changed, because replace() with a position of npos would
  // throw. Whoever rewords that briefing must update the phrase in this test as well.
  ASSERT_NE(text.find(agreed), std::string::npos);
  text.replace(text.find(agreed), agreed.size(), "Seven guards cover the pillars");
  dir.write("briefings.json", text);
  try {
    // No totals are given here: load takes them from the missions file in the same directory.
    // Mission 16 has 14 enemies there, so "Seven guards" is refused, and the path names it as
    // missions[15].
    load(dir.dir());
    FAIL() << "loaded without error";
  } catch (const Error& e) {
    EXPECT_EQ(e.path(), "missions[15].lines[0]");
    EXPECT_EQ(e.problem(), "\"seven guards\" says 7, but the mission's enemy total is 14");
  }
}

// A missing directory gets no message of its own. It shows up as the first file that load asks
// for, ads.json, not being found, so a change to the order in which files are read changes the
// expected text.
TEST(GameContent, ContentDirectoryThatIsMissing) {
  try {
    load("/nonexistent/commando-content");
    FAIL() << "loaded without error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "/nonexistent/commando-content/ads.json: file not found");
  }
}

// An address and whether webAddressProblem should accept it. The wording of a refusal is not
// compared here; the url cases of the table above cover several of those messages.
struct AddressCase {
  const char* url;
  bool accepted;
};

class WebAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddresses, OnlyPlainHttpAddressesPass) {
  const AddressCase& c = GetParam();
  auto problem = webAddressProblem(c.url);
  EXPECT_EQ(!problem.has_value(), c.accepted) << c.url << ": " << problem.value_or("accepted");
}

INSTANTIATE_TEST_SUITE_P(
    Table, WebAddresses,
    ::testing::Values(AddressCase{"https://example.com", true}, AddressCase{"http://example.com/", false},
                      AddressCase{"https://a.example:443/p?q=1&r=%20#f", true},
                      AddressCase{"https://example.com?x", true}, AddressCase{"", false},
                      AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
                      AddressCase{"HTTPS://example.com", false}, AddressCase{"ftp://example.com", false},
                      AddressCase{"https://", false}, AddressCase{"https:///etc/passwd", false},
                      AddressCase{"https://a b", false}, AddressCase{"https://a\tb", false},
                      AddressCase{"https://a.example/\x7f", false}, AddressCase{"https://exa\xc3\xa9mple.com", false},
                      AddressCase{"https://a.example/\"x", false}, AddressCase{"https://a.example/`id`", false},
                      AddressCase{"https://user@evil.example", false},
                      AddressCase{"https://a.example:0", false}, AddressCase{"https://a.example:99999", false},
                      AddressCase{"https://a.example:", false}, AddressCase{"https://a..example", false},
                      AddressCase{"https://-a.example", false}, AddressCase{"https://a_b.example", false},
                      AddressCase{"http:/example.com", false}, AddressCase{" https://example.com", false}));

}  // namespace
}  // namespace content
