/*
 * Reads the missions' briefings and works out which of their lines can be spoken, in which voice
 * and from which sound file. readBriefings takes the voices first, because readBriefing checks
 * speakers against them, and hands each mission its expected number and enemy total. readBriefing
 * gathers the lines of all languages with their source values and compares the figures they state
 * with the mission's own. Later, Briefings::spoken follows one line from mission to language,
 * speaker and voice and gives nothing if a link is missing; allSpoken collects what it finds.
 */
#include "content/Briefings.h"

#include "content/Reader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

namespace content {

namespace {

constexpr int kMissions = 16;
constexpr int kLayouts = 9;
constexpr std::size_t kLongestLine = 160;

// A number written in digits or in words: English up to ninety-nine, French
// up to twenty ("un" and "une" left out, being articles too).
std::optional<int> numberIn(std::string_view word) {
  // A run of more than four digits counts as no number, which also keeps stoi within the range of
  // int.
  if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return word.size() <= 4 ? std::optional<int>(std::stoi(std::string(word))) : std::nullopt;
  static constexpr std::string_view kOnes[] = {"zero",    "one",     "two",       "three",    "four",
                                               "five",    "six",     "seven",     "eight",    "nine",
                                               "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                               "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  static constexpr std::string_view kTens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty",
                                               "ninety"};
  // The index is the value. Place 1 is left empty, and the loop below passes over it, or an empty
  // word would be read as 1.
  static constexpr std::string_view kFrench[] = {"zéro",   "",         "deux",     "trois",     "quatre",
                                                 "cinq",   "six",      "sept",     "huit",      "neuf",
                                                 "dix",    "onze",     "douze",    "treize",    "quatorze",
                                                 "quinze", "seize",    "dix-sept", "dix-huit",  "dix-neuf",
                                                 "vingt"};
  for (int i = 0; i < 20; ++i)
    if (word == kOnes[i]) return i;
  for (int i = 0; i <= 20; ++i)
    if (!kFrench[i].empty() && word == kFrench[i]) return i;
  for (int t = 0; t < 8; ++t) {
    const std::string_view tens = kTens[t];
    if (word == tens) return 20 + 10 * t;
    // The size test makes sure that something follows the hyphen before it is looked at. For
    // "forty-two" t is 2 and the rest is "two", giving 20 + 20 + 2 = 42. The units start at 1, so
    // "forty-zero" is no number.
    if (word.size() > tens.size() + 1 && word.substr(0, tens.size()) == tens && word[tens.size()] == '-')
      for (int i = 1; i < 10; ++i)
        if (word.substr(tens.size() + 1) == kOnes[i]) return 20 + 10 * t + i;
  }
  return std::nullopt;
}

// The words of a line in lower case (ASCII letters; the bytes of other
// letters kept as they are), without their punctuation (hyphens kept).
std::vector<std::string> wordsOf(const std::string& line) {
  // The last word is the one being built. A separator opens a new one only when that word has
  // letters, so the comma and space in "5, guards" part two words without an empty one between
  // them.
  std::vector<std::string> words(1);
  for (char c : line) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are parts of letters such as é in UTF-8. If they ended a word,
    // "défenseurs" would fall in two and countedBy would not know it.
    if (std::isalnum(u) || c == '-' || u >= 0x80) {
      words.back() += static_cast<char>(std::tolower(u));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  // A line that is empty or ends in punctuation leaves an unused last word.
  if (words.back().empty()) words.pop_back();
  return words;
}

// What a counted noun tells of the mission.
enum class Counted { Enemies, Planes, Minutes, Seconds };

// The nouns, English and French, singular and plural.
std::optional<Counted> countedBy(std::string_view noun) {
  for (std::string_view n :
       {"enemy", "enemies", "guard", "guards", "hostile", "hostiles", "sentry", "sentries", "target", "targets",
        "defender", "defenders", "soldier", "soldiers", "ennemi", "ennemis", "garde", "gardes", "sentinelle",
        "sentinelles", "cible", "cibles", "défenseur", "défenseurs", "soldat", "soldats"})
    if (noun == n) return Counted::Enemies;
  for (std::string_view n : {"plane", "planes", "interceptor", "interceptors", "fighter", "fighters", "jet", "jets",
                             "avion", "avions", "intercepteur", "intercepteurs", "chasseur", "chasseurs"})
    if (noun == n) return Counted::Planes;
  if (noun == "minute" || noun == "minutes") return Counted::Minutes;
  if (noun == "second" || noun == "seconds" || noun == "seconde" || noun == "secondes") return Counted::Seconds;
  return std::nullopt;
}

// Every number a line states of the enemies, the planes or the timer (the
// number, then its noun, or one word between) must be the mission's own.
void checkStatedFigures(const Value& line, const std::string& text, const Briefing& b, int enemyTotal) {
  const std::vector<std::string> words = wordsOf(text);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::optional<int> n = numberIn(words[i]);
    if (!n) continue;
    // Looks at the next two words: "12 guards" and "12 armed guards" are both found, "12 heavily
    // armed guards" is not.
    for (std::size_t j = i + 1; j < words.size() && j <= i + 2; ++j) {
      const std::optional<Counted> what = countedBy(words[j]);
      if (!what) continue;
      // The phrase is put together from the split words, so the message quotes it in lower case
      // and without punctuation.
      const std::string said = inQuotes(words[i] + (j == i + 2 ? " " + words[i + 1] : "") + " " + words[j]);
      // Stays empty when the mission has no such figure to compare with; the stated number then
      // passes.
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
          // Only a timer of whole minutes can be held against a number of minutes: 180 seconds
          // demands 3, while 150 leaves the line unchecked.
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
      // Unlike the breaks in the switch, this one ends the search over j: the number belongs to
      // the first noun found, and a second noun within reach is not compared with it.
      break;
    }
  }
}

std::string checkedLine(const Value& line) {
  std::string text = line.asString();
  // The limit counts bytes, so an accented letter that takes two in UTF-8 uses up two of the 160.
  if (text.size() > kLongestLine)
    line.fail("a briefing line of " + std::to_string(text.size()) + " bytes does not fit the panel (at most " +
              std::to_string(kLongestLine) + ")");
  return text;
}

SpeechVoice readVoice(const Value& v) {
  return v.asObject([](Fields& f) {
    SpeechVoice s;
    // Each value_or falls back on the field's present value, so a missing key keeps the default of
    // SpeechVoice.
    s.pitch = f.optionalInteger("pitch", {0, 99}).value_or(s.pitch);
    s.speed = f.optionalInteger("speed", {80, 450}).value_or(s.speed);
    if (auto radio = f.optional("radio")) {
      radio->asObject([&](Fields& r) {
        s.radio.lowCut = static_cast<float>(r.optionalNumber("low", {20, 5000}).value_or(s.radio.lowCut));
        s.radio.highCut = static_cast<float>(r.optionalNumber("high", {500, 10000}).value_or(s.radio.highCut));
        s.radio.drive = static_cast<float>(r.optionalNumber("drive", {0, 1}).value_or(s.radio.drive));
        s.radio.hiss = static_cast<float>(r.optionalNumber("hiss", {0, 0.2}).value_or(s.radio.hiss));
      });
    }
    for (auto& [language, name] : f.entries("voice", {1, 16})) s.voices[language] = name.asString();
    return s;
  });
}

Briefing readBriefing(const Value& v, int expectedMission, const std::map<std::string, SpeechVoice>& voices,
                      std::optional<int> enemyTotal) {
  return v.asObject([&](Fields& f) {
    Briefing b;
    Value number = f.required("mission");
    // Briefings::mission finds a briefing by its place in the list, so the number in the file has
    // to agree with that place.
    if (number.asInt({1, kMissions}) != expectedMission)
      number.fail("expected mission " + std::to_string(expectedMission) + " here (missions are listed in order)");
    b.layout = f.integer("layout", {1, kLayouts});
    const auto runs = static_cast<std::size_t>(briefingRuns(b.layout));
    Value lines = f.required("lines");
    // Every line in every language, for the check of the figures it states.
    std::vector<std::pair<Value, std::string>> said;
    for (const Value& line : lines.asArray({1, runs})) {
      b.lines.push_back(checkedLine(line));
      said.emplace_back(line, b.lines.back());
    }
    if (auto translations = f.optional("translations")) {
      for (auto& [language, v] : translations->asEntries({0, 16})) {
        std::vector<std::string>& out = b.translations[language];
        // A translation needs exactly as many lines as the original, so that a line index means
        // the same line in each language; speakers and allSpoken count by the original lines.
        for (const Value& line : v.asArray({b.lines.size(), b.lines.size()})) {
          out.push_back(checkedLine(line));
          said.emplace_back(line, out.back());
        }
      }
    }
    if (auto speakers = f.optional("speakers")) {
      b.speakers = speakers->asStrings({b.lines.size(), b.lines.size()});
      // Names are checked only when the file has voices; without them a speaker is accepted under
      // any name.
      for (std::size_t i = 0; i < b.speakers.size(); ++i)
        if (!voices.empty() && !voices.count(b.speakers[i]))
          speakers->fail("no voice " + inQuotes(b.speakers[i]) + " in \"voices\"");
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
    // The check waits until here because it reads the layout, planes and timer set above. Without
    // an enemy total it is left out altogether, for planes and timer as well.
    if (enemyTotal)
      for (const auto& [line, text] : said) checkStatedFigures(line, text, b, *enemyTotal);
    return b;
  });
}

}  // namespace

// The most lines a briefing of this layout may have. A number not listed gives two; readBriefing
// has already limited the layout to 1 to 9.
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

// A language without a translation gets the original lines, whereas spoken gives nothing for it.
// The reference leads into this Briefing and must not outlive it.
const std::vector<std::string>& Briefing::linesIn(const std::string& language) const {
  auto it = translations.find(language);
  return it == translations.end() ? lines : it->second;
}

namespace {

// The speech tool's settings are part of the name, so that new settings
// make new files. Bump the version when the way lines are spoken changes.
constexpr const char* kSpeechVersion = "espeak-ng 1";

std::string hashName(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a, 64 bits
  // The bytes are taken as unsigned: a negative char would be widened with its sign and change the
  // upper bits of the hash, so accented text would get different names on different platforms.
  for (unsigned char c : text) {
    h ^= c;
    // The product is meant to wrap at 64 bits, which unsigned arithmetic defines.
    h *= 1099511628211ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  // Fills the digits from the right, four bits at a time, over a string of zeros, so the name has
  // 16 digits even for a small hash: 0x2f gives fourteen zeros and then "2f".
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = kHex[h & 15u];
  return out;
}

}  // namespace

std::optional<SpokenLine> Briefings::spoken(int number, std::size_t line, const std::string& language) const {
  const Briefing* b = mission(number);
  if (!b) return std::nullopt;
  auto translated = b->translations.find(language);
  // The original lines count as English and need no entry in translations. The iterator may
  // therefore be end() for "en", and the next line reads it only for other languages.
  if (language != "en" && translated == b->translations.end()) return std::nullopt;
  const std::vector<std::string>& lines = language == "en" ? b->lines : translated->second;
  if (line >= lines.size()) return std::nullopt;
  SpokenLine s;
  s.mission = number;
  s.line = line;
  s.language = language;
  // A line without a named speaker goes to the default one, which readBriefings demands as soon as
  // there are voices.
  s.speaker = line < b->speakers.size() ? b->speakers[line] : kDefaultSpeaker;
  auto v = voices.find(s.speaker);
  if (v == voices.end()) return std::nullopt;
  auto name = v->second.voices.find(language);
  if (name == v->second.voices.end()) return std::nullopt;
  s.voice = name->second;
  s.pitch = v->second.pitch;
  s.speed = v->second.speed;
  s.text = lines[line];
  // The name is made from what goes into the speech, so a changed voice, pitch, speed or text
  // leads to a new file. Mission and line are left out, so equal text in an equal voice shares one
  // file. The radio settings are not part of it either, and changing them keeps the name.
  s.file = hashName(std::string(kSpeechVersion) + "|" + s.voice + "|" + std::to_string(s.pitch) + "|" +
                    std::to_string(s.speed) + "|" + s.text) +
           ".wav";
  return s;
}

std::vector<SpokenLine> Briefings::allSpoken(const std::vector<std::string>& languages) const {
  std::vector<SpokenLine> out;
  // The result is ordered by mission, then language, then line. Lines that cannot be spoken are
  // passed over, and one file name may appear more than once.
  for (int m = 1; m <= static_cast<int>(missions.size()); ++m)
    for (const std::string& language : languages)
      for (std::size_t i = 0; i < missions[static_cast<std::size_t>(m - 1)].lines.size(); ++i)
        if (std::optional<SpokenLine> s = spoken(m, i, language)) out.push_back(std::move(*s));
  return out;
}

const Briefing* Briefings::mission(int number) const {
  // Mission 1 is missions[0]; a number outside the list gives null, which spoken turns into no
  // line.
  if (number < 1 || number > static_cast<int>(missions.size())) return nullptr;
  return &missions[static_cast<std::size_t>(number - 1)];
}

Briefings readBriefings(const Value& root, const std::vector<int>& enemyTotals) {
  return root.asObject([&](Fields& f) {
    Briefings out;
    if (auto voices = f.optional("voices"))
      for (auto& [speaker, v] : voices->asEntries({1, 32})) out.voices[speaker] = readVoice(v);
    // A file without voices is accepted, and then spoken finds nothing for its lines.
    if (!out.voices.empty() && !out.voices.count(kDefaultSpeaker))
      f.required("voices").fail(std::string("the voices need the speaker \"") + kDefaultSpeaker + "\"");
    int expected = 0;
    out.missions = f.arrayOf("missions", {kMissions, kMissions}, [&](const Value& v) {
      // Counts the calls, so number and total follow the place in the list: the third call expects
      // mission 3 and takes enemyTotals[2].
      ++expected;
      std::optional<int> total;
      // Missions beyond the end of enemyTotals are read without a total, so an empty list turns
      // off the check of stated figures.
      if (static_cast<std::size_t>(expected) <= enemyTotals.size())
        total = enemyTotals[static_cast<std::size_t>(expected - 1)];
      return readBriefing(v, expected, out.voices, total);
    });
    return out;
  });
}

}  // namespace content
