/*
 * Reads the four link addresses and lets each into Links only after webAddressProblem finds
 * nothing against it. That check narrows step by step: length and characters of the whole address,
 * then the scheme, then the host and port. Both checkers return nothing for a pass, or else a
 * phrase that completes the error sentence after the quoted address.
 */
#include "content/Links.h"

#include "content/Reader.h"

#include <charconv>

namespace content {

namespace {

constexpr std::size_t kLongestAddress = 2048;

// The ranges are spelled out so that the answer does not depend on the locale, as that of isalnum
// does.
bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

std::optional<std::string> hostProblem(std::string_view authority) {
  if (authority.empty()) return "has no host name";
  // Tested before the split at the colon: "name:443@host" would otherwise be blamed on its port.
  if (authority.find('@') != std::string_view::npos) return "must not hold a user name (\"@\" before the host)";
  std::string_view host = authority;
  if (auto colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    std::string_view port = authority.substr(colon + 1);
    unsigned value = 0;
    // from_chars stops at the first non-digit without an error, so "80a" is caught only by
    // comparing end. A number too large for unsigned sets ec.
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) {
      return "has a bad port " + inQuotes(port);
    }
  }
  if (host.empty()) return "has no host name";
  for (char c : host) {
    if (!isHostCharacter(c)) return "has a bad host name " + inQuotes(host);
  }
  if (host.front() == '.' || host.back() == '.' || host.front() == '-' ||
      host.find("..") != std::string_view::npos) {
    return "has a bad host name " + inQuotes(host);
  }
  return std::nullopt;
}

std::string readAddress(Fields& fields, const char* key) {
  Value value = fields.required(key);
  std::string url = value.asString();
  if (auto problem = webAddressProblem(url)) value.fail("web address " + inQuotes(url) + " " + *problem);
  return url;
}

}  // namespace

std::optional<std::string> webAddressProblem(std::string_view url) {
  if (url.size() > kLongestAddress) return "is longer than " + std::to_string(kLongestAddress) + " characters";
  for (char c : url) {
    // Where char is signed, a byte from 0x80 up would be negative and be reported as whitespace.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return "contains whitespace or a control character";
    if (u >= 0x80) return "contains a non-ASCII character (percent-encode it)";
    if (std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos) {
      return std::string("contains the character '") + c + "', which a web address may not hold";
    }
  }
  // Nothing the game opens needs an unencrypted page.
  if (url.starts_with("http://")) return "must use https://, not plain http://";
  if (!url.starts_with("https://")) return "must start with https://";
  const std::string_view rest = url.substr(8);
  return hostProblem(rest.substr(0, rest.find_first_of("/?#")));
}

Links readLinks(const Value& root) {
  return root.asObject([](Fields& f) {
    Links links;
    links.storePage = readAddress(f, "storePage");
    links.privacyPolicy = readAddress(f, "privacyPolicy");
    links.moreGames = readAddress(f, "moreGames");
    links.socialPage = readAddress(f, "socialPage");
    return links;
  });
}

}  // namespace content
