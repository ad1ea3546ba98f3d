#include "content/Briefings.h"

#include "content/Reader.h"

#include <cstdint>

namespace content {

namespace {

constexpr int kMissions = 16;
constexpr int kLayouts = 9;
constexpr std::size_t kLongestLine = 160;

std::string checkedLine(const Value& line) {
  std::string text = line.asString();
  if (text.size() > kLongestLine)
    line.fail("a briefing line of " + std::to_string(text.size()) + " bytes does not fit the panel (at most " +
              std::to_string(kLongestLine) + ")");
  return text;
}

SpeechVoice readVoice(const Value& v) {
  return v.asObject([](Fields& f) {
    SpeechVoice s;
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

Briefing readBriefing(const Value& v, int expectedMission, const std::map<std::string, SpeechVoice>& voices) {
  return v.asObject([&](Fields& f) {
    Briefing b;
    Value number = f.required("mission");
    if (number.asInt({1, kMissions}) != expectedMission)
      number.fail("expected mission " + std::to_string(expectedMission) + " here (missions are listed in order)");
    b.layout = f.integer("layout", {1, kLayouts});
    const auto runs = static_cast<std::size_t>(briefingRuns(b.layout));
    Value lines = f.required("lines");
    for (const Value& line : lines.asArray({1, runs})) b.lines.push_back(checkedLine(line));
    if (auto translations = f.optional("translations")) {
      for (auto& [language, v] : translations->asEntries({0, 16})) {
        std::vector<std::string>& out = b.translations[language];
        for (const Value& line : v.asArray({b.lines.size(), b.lines.size()})) out.push_back(checkedLine(line));
      }
    }
    if (auto speakers = f.optional("speakers")) {
      b.speakers = speakers->asStrings({b.lines.size(), b.lines.size()});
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
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = kHex[h & 15u];
  return out;
}

}  // namespace

std::optional<SpokenLine> Briefings::spoken(int number, std::size_t line, const std::string& language) const {
  const Briefing* b = mission(number);
  if (!b) return std::nullopt;
  auto translated = b->translations.find(language);
  if (language != "en" && translated == b->translations.end()) return std::nullopt;
  const std::vector<std::string>& lines = language == "en" ? b->lines : translated->second;
  if (line >= lines.size()) return std::nullopt;
  SpokenLine s;
  s.mission = number;
  s.line = line;
  s.language = language;
  s.speaker = line < b->speakers.size() ? b->speakers[line] : kDefaultSpeaker;
  auto v = voices.find(s.speaker);
  if (v == voices.end()) return std::nullopt;
  auto name = v->second.voices.find(language);
  if (name == v->second.voices.end()) return std::nullopt;
  s.voice = name->second;
  s.pitch = v->second.pitch;
  s.speed = v->second.speed;
  s.text = lines[line];
  s.file = hashName(std::string(kSpeechVersion) + "|" + s.voice + "|" + std::to_string(s.pitch) + "|" +
                    std::to_string(s.speed) + "|" + s.text) +
           ".wav";
  return s;
}

std::vector<SpokenLine> Briefings::allSpoken(const std::vector<std::string>& languages) const {
  std::vector<SpokenLine> out;
  for (int m = 1; m <= static_cast<int>(missions.size()); ++m)
    for (const std::string& language : languages)
      for (std::size_t i = 0; i < missions[static_cast<std::size_t>(m - 1)].lines.size(); ++i)
        if (std::optional<SpokenLine> s = spoken(m, i, language)) out.push_back(std::move(*s));
  return out;
}

const Briefing* Briefings::mission(int number) const {
  if (number < 1 || number > static_cast<int>(missions.size())) return nullptr;
  return &missions[static_cast<std::size_t>(number - 1)];
}

Briefings readBriefings(const Value& root) {
  return root.asObject([](Fields& f) {
    Briefings out;
    if (auto voices = f.optional("voices"))
      for (auto& [speaker, v] : voices->asEntries({1, 32})) out.voices[speaker] = readVoice(v);
    if (!out.voices.empty() && !out.voices.count(kDefaultSpeaker))
      f.required("voices").fail(std::string("the voices need the speaker \"") + kDefaultSpeaker + "\"");
    int expected = 0;
    out.missions = f.arrayOf("missions", {kMissions, kMissions},
                             [&](const Value& v) { return readBriefing(v, ++expected, out.voices); });
    return out;
  });
}

}  // namespace content
