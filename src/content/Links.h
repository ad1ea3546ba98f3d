// Web addresses the game opens in the system browser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace content {

class Value;

// The addresses behind the link buttons of the menu, the mission map and the
// result screens, and the store page a high rating leads to. Every one has
// passed `webAddressProblem`.
struct Links {
  std::string storePage;
  std::string privacyPolicy;
  std::string moreGames;
  std::string socialPage;
};

// Why url may not be handed to the system browser, or nothing when it may.
// Opening an address launches another program, so only absolute https://
// addresses of printable ASCII with a plain host name pass: no whitespace,
// control characters, quotes or user names, no other schemes (plain http:,
// file:, javascript:, custom handlers).
std::optional<std::string> webAddressProblem(std::string_view url);

// Reads links.json: {"storePage": URL, "privacyPolicy": URL, "moreGames": URL, "socialPage": URL}.
Links readLinks(const Value& root);

}  // namespace content
