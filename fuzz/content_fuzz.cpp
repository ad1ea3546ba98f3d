// Feeds arbitrary bytes to the content file readers. The first byte picks the
// file kind ('a' ads.json, 'l' links.json, 't' texts.json, 'm' missions.json,
// 'w' a bare string for the web-address check and the error-message quoting;
// any other byte picks one by its value); the rest is the file's text.
//
// A reader either returns values that keep the promises of its header or
// throws content::Error whose message names the file and says what is wrong;
// anything else is reported as a crash.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "content/AdUnits.h"
#include "content/Error.h"
#include "content/Links.h"
#include "content/Missions.h"
#include "content/Reader.h"
#include "content/Texts.h"

namespace {

using fuzz::check;

// Runs once per kind with a fresh set, so an id may appear under two kinds but not twice under
// one.
void checkIds(const std::vector<std::string>& ids) {
  check(ids.size() <= 32, "ad units: more than 32 ids of one kind");
  std::set<std::string> seen;
  for (const std::string& id : ids) {
    check(!id.empty() && id.size() <= 200, "ad units: id empty or too long", id);
    for (char c : id) {
      // Plain char may be signed; the cast turns bytes from 0x80 up into 128 to 255, so the range
      // test accepts exactly 0x21 to 0x7e.
      auto u = static_cast<unsigned char>(c);
      check(u > 0x20 && u < 0x7f, "ad units: id holds a character other than visible ASCII", id);
    }
    check(seen.insert(id).second, "ad units: the same id twice in one kind", id);
  }
}

void checkAds(const content::Value& root) {
  content::AdUnits units = content::readAdUnits(root);
  checkIds(units.banner);
  checkIds(units.interstitial);
  checkIds(units.rewarded);
}

// The promises of webAddressProblem, checked from the outside.
void checkAcceptedAddress(std::string_view url) {
  // Restates the rules without calling webAddressProblem, so a mistake there is not repeated here.
  // It tests necessary conditions: passing them does not prove an address valid.
  check(url.size() <= 2048, "web address: accepted one longer than 2048 bytes");
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    check(u > 0x20 && u < 0x7f, "web address: accepted whitespace, a control or a non-ASCII byte", url);
    check(std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos,
          "web address: accepted a character a web address may not hold", url);
  }
  std::string_view rest;
  if (url.starts_with("https://")) {
    rest = url.substr(8);
  } else {
    check(url.starts_with("http://"), "web address: accepted another scheme than http and https", url);
    rest = url.substr(7);
  }
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // Looks at the authority alone, so an @ later in the path or query is allowed.
  check(authority.find('@') == std::string_view::npos, "web address: accepted a user name", url);
  std::string_view host = authority.substr(0, authority.find(':'));
  check(!host.empty(), "web address: accepted an empty host", url);
}

void checkLinks(const content::Value& root) {
  content::Links links = content::readLinks(root);
  for (const std::string* url : {&links.storePage, &links.privacyPolicy, &links.moreGames, &links.socialPage}) {
    // webAddressProblem returns an empty optional for an address it accepts.
    check(!content::webAddressProblem(*url), "links: an address that fails webAddressProblem was read", *url);
    checkAcceptedAddress(*url);
  }
}

void checkTexts(const content::Value& root) {
  content::Texts texts = content::readTexts(root);
  // Must come before the at() below, which would throw if the fallback language were absent.
  check(texts.offers(content::Texts::kFallbackLanguage), "texts: read without \"en\"");
  check(texts.byLanguage.size() >= 2, "texts: read with fewer than two languages");
  const content::Texts::Table& english = texts.byLanguage.at(std::string(content::Texts::kFallbackLanguage));
  for (const auto& [language, table] : texts.byLanguage) {
    // An equal count, together with each key being found in English, means both tables hold
    // exactly the same keys.
    check(table.size() == english.size(), "texts: a language with another number of keys than \"en\"", language);
    for (const auto& [key, text] : table) {
      check(english.count(key) == 1, "texts: a key that \"en\" lacks", key);
      check(texts.text(language, key) == text, "texts: text() differs from the table", key);
    }
  }
  for (const auto& [key, text] : english) {
    // The language name "!" stands for one the texts do not offer, so each lookup has to come back
    // with the English text.
    check(texts.text("!", key) == text, "texts: an unknown language does not fall back to \"en\"", key);
  }
}

void checkMissions(const content::Value& root) {
  content::Missions missions = content::readMissions(root);
  // Also guards the front() and back() calls below, which need a list that is not empty.
  check(missions.list.size() == 16, "missions: read a campaign of another length than 16");
  for (const content::Mission& m : missions.list) {
    check(m.enemies >= 1 && m.enemies <= 100, "missions: enemy total out of range");
  }
  // Compares addresses, not contents: a number below the range must yield the first element of the
  // list itself, and one above it the last, even at the limits of int.
  check(&missions.mission(std::numeric_limits<int>::min()) == &missions.list.front(), "missions: low number");
  check(&missions.mission(std::numeric_limits<int>::max()) == &missions.list.back(), "missions: high number");
}

// inQuotes on any text, and webAddressProblem's verdict against its promises.
void checkStrings(std::string_view text) {
  std::string quoted = content::inQuotes(text);
  // The size test comes first because a lone quote character would pass as both front and back.
  check(quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"', "inQuotes: not in quotes", quoted);
  check(!fuzz::hasControl(quoted), "inQuotes: a control character was not escaped", quoted);
  // Input that was already malformed is exempt; the promise is that shortening or escaping does
  // not split a character that was whole.
  if (fuzz::isUtf8(text)) check(fuzz::isUtf8(quoted), "inQuotes: cut well-formed UTF-8 into a broken one", quoted);
  // Both verdicts are tested: a refusal must carry a printable one-line message, and an acceptance
  // must survive the separate address rules.
  if (auto problem = content::webAddressProblem(text)) {
    fuzz::checkMessage(*problem, "webAddressProblem");
  } else {
    checkAcceptedAddress(text);
  }
}

// A null file marks the kind that takes the bytes as a bare string; its read is null too and must
// not be called.
struct Kind {
  char letter;
  const char* file;
  void (*read)(const content::Value&);
};

constexpr Kind kKinds[] = {
    {'a', "content/ads.json", checkAds},
    {'l', "content/links.json", checkLinks},
    {'t', "content/texts.json", checkTexts},
    {'m', "content/missions.json", checkMissions},
    {'w', nullptr, nullptr},
};
constexpr std::size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

// A matching letter wins; any other byte is reduced modulo the 5 kinds, so no input is wasted.
// Byte 98 ('b') matches no letter and gives 98 % 5 = 3, the missions. Reordering kKinds changes
// what such inputs in a saved corpus reach.
const Kind& pickKind(unsigned char first) {
  for (const Kind& kind : kKinds) {
    if (kind.letter == static_cast<char>(first)) return kind;
  }
  return kKinds[first % kKindCount];
}

void checkError(const content::Error& e, const char* file) {
  fuzz::checkMessage(e.what(), "content::Error::what()");
  check(e.file() == file, "content::Error names another file", e.what());
  check(!e.problem().empty(), "content::Error without a problem", e.what());
  // Rebuilds the message from its parts; an empty path drops out together with its separator,
  // leaving "file: problem".
  std::string expected = e.file() + ": " + (e.path().empty() ? "" : e.path() + ": ") + e.problem();
  check(expected == e.what(), "content::Error::what() is not \"file: path: problem\"", e.what());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no byte to pick a kind with, and size - 1 below would wrap around.
  if (size == 0) return 0;
  const Kind& kind = pickKind(data[0]);
  // A view into the fuzzer's buffer, valid for this call. A one-byte input gives an empty text,
  // which is still parsed.
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!kind.file) {
    checkStrings(text);
    return 0;
  }
  // Parsing and reading share one try block, as bad input may be refused at either stage. A failed
  // check aborts instead of throwing, so these handlers cannot swallow it.
  try {
    content::Document document = content::Document::parse(kind.file, text);
    kind.read(document.root());
  } catch (const content::Error& e) {
    // Handlers are tried in order, so this one must stay ahead of the general one, which treats
    // whatever it catches as a crash.
    checkError(e, kind.file);
  } catch (const std::exception& e) {
    fuzz::unexpected(e);
  }
  return 0;
}
