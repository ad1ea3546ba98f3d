#include "content/Briefings.h"

#include "content/Reader.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace content {

namespace {

constexpr int kMissions = 16;
constexpr int kLayouts = 9;
constexpr std::size_t kLongestLine = 160;

// A number written in digits or in words, up to ninety-nine.
std::optional<int> numberIn(std::string_view word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return word.size() <= 4 ? std::optional<int>(std::stoi(std::string(word))) : std::nullopt;
  static constexpr std::string_view kOnes[] = {"zero",    "one",     "two",       "three",    "four",
                                               "five",    "six",     "seven",     "eight",    "nine",
                                               "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                               "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  static constexpr std::string_view kTens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty",
                                               "ninety"};
  for (int i = 0; i < 20; ++i)
    if (word == kOnes[i]) return i;
  for (int t = 0; t < 8; ++t) {
    const std::string_view tens = kTens[t];
    if (word == tens) return 20 + 10 * t;
    if (word.size() > tens.size() + 1 && word.substr(0, tens.size()) == tens && word[tens.size()] == '-')
      for (int i = 1; i < 10; ++i)
        if (word.substr(tens.size() + 1) == kOnes[i]) return 20 + 10 * t + i;
  }
  return std::nullopt;
}

// The words of a line in lower case, without their punctuation (hyphens kept).
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words(1);
  for (char c : line) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-') {
      words.back() += static_cast<char>(std::tolower(u));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// What a counted noun tells of the mission.
enum class Counted { Enemies, Planes, Minutes, Seconds };

std::optional<Counted> countedBy(std::string_view noun) {
  for (std::string_view n : {"enemy", "enemies", "guard", "guards", "hostile", "hostiles", "sentry", "sentries",
                             "target", "targets", "defender", "defenders", "soldier", "soldiers"})
    if (noun == n) return Counted::Enemies;
  for (std::string_view n : {"plane", "planes", "interceptor", "interceptors", "fighter", "fighters", "jet", "jets"})
    if (noun == n) return Counted::Planes;
  if (noun == "minute" || noun == "minutes") return Counted::Minutes;
  if (noun == "second" || noun == "seconds") return Counted::Seconds;
  return std::nullopt;
}

// Every number a line states of the enemies, the planes or the timer (the
// number, then its noun, or one word between) must be the mission's own.
void checkStatedFigures(const Value& line, const std::string& text, const Briefing& b, int enemyTotal) {
  const std::vector<std::string> words = wordsOf(text);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::optional<int> n = numberIn(words[i]);
    if (!n) continue;
    for (std::size_t j = i + 1; j < words.size() && j <= i + 2; ++j) {
      const std::optional<Counted> what = countedBy(words[j]);
      if (!what) continue;
      const std::string said = inQuotes(words[i] + (j == i + 2 ? " " + words[i + 1] : "") + " " + words[j]);
      std::optional<int> want;
      std::string figure;
      switch (*what) {
        case Counted::Enemies:
          want = enemyTotal;
          figure = "the mission's enemy total";
          break;
        case Counted::Planes:
          if (b.layout == 4) want = b.fighterPlanes;
          figure = "its fighter planes";
          break;
        case Counted::Minutes:
          if (b.timerSeconds && *b.timerSeconds % 60 == 0) want = *b.timerSeconds / 60;
          figure = "its timer in minutes";
          break;
        case Counted::Seconds:
          if (b.timerSeconds) want = *b.timerSeconds;
          figure = "its timer in seconds";
          break;
      }
      if (want && *want != *n)
        line.fail(said + " says " + std::to_string(*n) + ", but " + figure + " is " + std::to_string(*want));
      break;
    }
  }
}

Briefing readBriefing(const Value& v, int expectedMission, std::optional<int> enemyTotal) {
  return v.asObject([&](Fields& f) {
    Briefing b;
    Value number = f.required("mission");
    if (number.asInt({1, kMissions}) != expectedMission)
      number.fail("expected mission " + std::to_string(expectedMission) + " here (missions are listed in order)");
    b.layout = f.integer("layout", {1, kLayouts});
    const auto runs = static_cast<std::size_t>(briefingRuns(b.layout));
    Value lines = f.required("lines");
    const std::vector<Value> lineValues = lines.asArray({1, runs});
    for (const Value& line : lineValues) {
      std::string text = line.asString();
      if (text.size() > kLongestLine)
        line.fail("a briefing line of " + std::to_string(text.size()) + " bytes does not fit the panel (at most " +
                  std::to_string(kLongestLine) + ")");
      b.lines.push_back(std::move(text));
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
    if (enemyTotal)
      for (std::size_t i = 0; i < lineValues.size(); ++i) checkStatedFigures(lineValues[i], b.lines[i], b, *enemyTotal);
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

Briefings readBriefings(const Value& root, const std::vector<int>& enemyTotals) {
  return root.asObject([&](Fields& f) {
    Briefings out;
    int expected = 0;
    out.missions = f.arrayOf("missions", {kMissions, kMissions}, [&](const Value& v) {
      ++expected;
      std::optional<int> total;
      if (static_cast<std::size_t>(expected) <= enemyTotals.size())
        total = enemyTotals[static_cast<std::size_t>(expected - 1)];
      return readBriefing(v, expected, total);
    });
    return out;
  });
}

}  // namespace content
