/*
 * Loads the display texts and answers lookups by language and key. readTexts() fills one table per
 * language while checking codes and keys, then requires the fallback language, and compares the
 * tables last, because a gap shows only once all of them are loaded. text() does no checking of
 * its own and hands back the key when it finds nothing.
 */
#include "content/Texts.h"

#include "content/Reader.h"

#include <algorithm>

namespace content {

namespace {

constexpr SizeRange kLanguages{2, 64};
constexpr SizeRange kTextsPerLanguage{1, 100000};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "en", "fr", "pt-BR", "zh-Hans": two or three letters, then optional
// subtags of letters and digits after a hyphen.
bool isLanguageCode(std::string_view code) {
  std::size_t letters = 0;
  while (letters < code.size() && isLetter(code[letters])) ++letters;
  if (letters < 2 || letters > 3) return false;
  std::string_view rest = code.substr(letters);
  while (!rest.empty()) {
    if (rest.front() != '-') return false;
    rest.remove_prefix(1);
    std::size_t n = 0;
    while (n < rest.size() && (isLetter(rest[n]) || isDigit(rest[n]))) ++n;
    // "pt-BR" leaves "-BR", a subtag of two, and passes; "en-" leaves a subtag of length 0 and is
    // refused.
    if (n < 2 || n > 8) return false;
    rest.remove_prefix(n);
  }
  return true;
}

// "menu.play", "mission.3.title": letters, digits, '.', '_' and '-'.
bool isTextKey(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return isLetter(c) || isDigit(c) || c == '.' || c == '_' || c == '-';
  });
}

}  // namespace

std::vector<std::string> Texts::languages() const {
  std::vector<std::string> codes;
  // The map iterates in key order, so the codes come out sorted, not in the order of the source.
  for (const auto& [code, table] : byLanguage) codes.push_back(code);
  return codes;
}

bool Texts::offers(std::string_view language) const { return byLanguage.find(language) != byLanguage.end(); }

std::string Texts::text(std::string_view language, std::string_view key) const {
  auto table = byLanguage.find(language);
  // Only an unknown language switches to the fallback table; a key missing from a known language's
  // table does not.
  if (table == byLanguage.end()) table = byLanguage.find(kFallbackLanguage);
  if (table != byLanguage.end()) {
    if (auto found = table->second.find(key); found != table->second.end()) return found->second;
  }
  return std::string(key);
}

Texts readTexts(const Value& root) {
  Texts texts;
  std::vector<std::pair<std::string, Value>> languages = root.asEntries(kLanguages);
  for (const auto& [code, table] : languages) {
    if (!isLanguageCode(code)) {
      table.fail("not a language code (expected two or three letters such as \"en\", "
                 "optionally with subtags such as \"pt-BR\")");
    }
    Texts::Table& entries = texts.byLanguage[code];
    for (const auto& [key, text] : table.asEntries(kTextsPerLanguage)) {
      if (!isTextKey(key)) text.fail("text key may hold only letters, digits, '.', '_' and '-'");
      entries.emplace(key, text.asString());
    }
  }
  if (!texts.offers(Texts::kFallbackLanguage)) {
    root.fail("missing language " + inQuotes(Texts::kFallbackLanguage) +
              ", which every other language falls back to");
  }
  for (const auto& [code, table] : languages) {
    const Texts::Table& have = texts.byLanguage.at(code);
    // Each table is held against all the others, so it does not matter which one has the extra
    // key: if only "fr" has "menu.quit", the failure is raised on the "en" table and names "fr".
    for (const auto& [other, otherTable] : languages) {
      for (const auto& [key, text] : texts.byLanguage.at(other)) {
        if (have.find(key) == have.end()) {
          table.fail("missing text " + inQuotes(key) + " (defined in " + inQuotes(other) + ")");
        }
      }
    }
  }
  return texts;
}

}  // namespace content
