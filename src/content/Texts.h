// Display texts in every language the game offers.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class Value;

// Texts by language code and text key. Every language defines exactly the
// same keys, so switching language can never leave a label without a text.
struct Texts {
  static constexpr std::string_view kFallbackLanguage = "en";

  using Table = std::map<std::string, std::string, std::less<>>;
  std::map<std::string, Table, std::less<>> byLanguage;

  std::vector<std::string> languages() const;
  bool offers(std::string_view language) const;
  // The text of key in language, in English when that language is not
  // offered, and the key itself when no language defines it.
  std::string text(std::string_view language, std::string_view key) const;
};

// Reads texts.json: {"en": {"menu.play": "Play", ...}, "fr": {...}, ...}.
// "en" and at least one other language are required.
Texts readTexts(const Value& root);

}  // namespace content
