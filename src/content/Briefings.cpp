#include "content/Briefings.h"

#include "content/Reader.h"

#include <algorithm>

namespace content {

namespace {

constexpr int kMissions = 16;
constexpr int kLayouts = 9;
constexpr std::size_t kLongestLine = 160;

Briefing readBriefing(const Value& v, int expectedMission, const std::vector<std::string>& languages) {
  return v.asObject([&](Fields& f) {
    Briefing b;
    Value number = f.required("mission");
    if (number.asInt({1, kMissions}) != expectedMission)
      number.fail("expected mission " + std::to_string(expectedMission) + " here (missions are listed in order)");
    b.layout = f.integer("layout", {1, kLayouts});
    const auto runs = static_cast<std::size_t>(briefingRuns(b.layout));
    Value byLanguage = f.required("lines");
    for (const auto& [language, lines] : byLanguage.asEntries({1, 100})) {
      if (std::find(languages.begin(), languages.end(), language) == languages.end())
        lines.fail("the game offers no language \"" + language + "\" (texts.json)");
      std::vector<std::string>& out = b.lines[language];
      for (const Value& line : lines.asArray({1, runs})) {
        std::string text = line.asString();
        if (text.size() > kLongestLine)
          line.fail("a briefing line of " + std::to_string(text.size()) + " bytes does not fit the panel (at most " +
                    std::to_string(kLongestLine) + ")");
        out.push_back(std::move(text));
      }
    }
    for (const std::string& language : languages) {
      auto it = b.lines.find(language);
      if (it == b.lines.end()) byLanguage.fail("no lines in \"" + language + "\"; every language the game offers needs them");
      if (it->second.size() != b.lines.begin()->second.size())
        byLanguage.fail("\"" + language + "\" has " + std::to_string(it->second.size()) + " lines, \"" +
                        b.lines.begin()->first + "\" has " + std::to_string(b.lines.begin()->second.size()));
    }
    if (auto planes = f.optional("fighterPlanes")) {
      if (b.layout != 4) planes->fail("only the air-raid layout (4) has fighter planes");
      b.fighterPlanes = planes->asInt({1, 6});
    }
    if (auto airdrop = f.optional("airdrop")) {
      b.airdrop = airdrop->asBool();
      if (b.airdrop && b.layout != 1) airdrop->fail("only the helicopter layout (1) can open with the airdrop");
    }
    b.timerSeconds = f.optionalInteger("timer", {30, 3600});
    return b;
  });
}

}  // namespace

int briefingRuns(int layout) {
  switch (layout) {
    case 5:
    case 6:
    case 7:
    case 9:
      return 1;
    default:
      return 2;
  }
}

const Briefing* Briefings::mission(int number) const {
  if (number < 1 || number > static_cast<int>(missions.size())) return nullptr;
  return &missions[static_cast<std::size_t>(number - 1)];
}

const std::vector<std::string>& Briefing::linesIn(std::string_view language) const {
  static const std::vector<std::string> none;
  if (auto it = lines.find(language); it != lines.end()) return it->second;
  if (auto it = lines.find("en"); it != lines.end()) return it->second;
  return lines.empty() ? none : lines.begin()->second;
}

Briefings readBriefings(const Value& root, const std::vector<std::string>& languages) {
  return root.asObject([&](Fields& f) {
    Briefings out;
    int expected = 0;
    out.missions = f.arrayOf("missions", {kMissions, kMissions},
                             [&](const Value& v) { return readBriefing(v, ++expected, languages); });
    return out;
  });
}

}  // namespace content
