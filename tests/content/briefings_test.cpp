// The mission intros file: the shipped one, and each fault a content author
// can make named with its field path.
#include "content/Briefings.h"
#include "content/GameContent.h"
#include "content/Reader.h"

#include <gtest/gtest.h>

#include <string>

namespace content {
namespace {

// Sixteen valid missions, with `replace` standing in for mission `at`.
std::string file(int at = 0, const std::string& replace = "") {
  std::string text = R"({"missions": [)";
  for (int m = 1; m <= 16; ++m) {
    if (m > 1) text += ",";
    text += m == at ? replace
                    : R"({"mission": )" + std::to_string(m) + R"(, "layout": 1, "lines": ["Go.", "Now."]})";
  }
  return text + "]}";
}

std::string errorOf(const std::string& text) {
  try {
    Document document = Document::parse("briefings.json", text);
    readBriefings(document.root());
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(Briefings, ShippedMissionsEachFitTheirLayout) {
  const Briefings b = load(COMMANDO_CONTENT_DIR).briefings;
  ASSERT_EQ(b.missions.size(), 16u);
  for (int m = 1; m <= 16; ++m) {
    const Briefing* mission = b.mission(m);
    ASSERT_NE(mission, nullptr);
    EXPECT_LE(static_cast<int>(mission->lines.size()), briefingRuns(mission->layout)) << "mission " << m;
  }
  EXPECT_EQ(b.mission(0), nullptr);
  EXPECT_EQ(b.mission(17), nullptr);
  int airdrops = 0, timers = 0;
  for (const Briefing& m : b.missions) {
    airdrops += m.airdrop;
    timers += m.timerSeconds.has_value();
  }
  EXPECT_EQ(airdrops, 1);
  EXPECT_EQ(timers, 1);
}

TEST(Briefings, OptionalValuesAreRead) {
  Document d = Document::parse("briefings.json",
                               file(4, R"({"mission": 4, "layout": 4, "fighterPlanes": 5, "timer": 90,
                                         "lines": ["Up."]})"));
  const Briefings b = readBriefings(d.root());
  EXPECT_EQ(b.mission(4)->fighterPlanes, 5);
  EXPECT_EQ(b.mission(4)->timerSeconds, 90);
  EXPECT_FALSE(b.mission(3)->timerSeconds.has_value());
  EXPECT_EQ(b.mission(3)->fighterPlanes, 3);
}

TEST(Briefings, FaultsAreNamedWithTheirPath) {
  const struct {
    int at;
    const char* mission;
    const char* message;
  } cases[] = {
      {3, R"({"mission": 4, "layout": 1, "lines": ["a"]})",
       "briefings.json: missions[2].mission: expected mission 3 here (missions are listed in order)"},
      {5, R"({"mission": 5, "layout": 5, "lines": ["a", "b"]})", "briefings.json: missions[4].lines: "},
      {2, R"({"mission": 2, "layout": 2, "lines": []})", "briefings.json: missions[1].lines: "},
      {2, R"({"mission": 2, "layout": 2, "fighterPlanes": 2, "lines": ["a"]})",
       "briefings.json: missions[1].fighterPlanes: only the air-raid layout (4) has fighter planes"},
      {3, R"({"mission": 3, "layout": 3, "airdrop": true, "lines": ["a"]})",
       "briefings.json: missions[2].airdrop: only the helicopter layout (1) can open with the airdrop"},
      {1, R"({"mission": 1, "layout": 10, "lines": ["a"]})", "briefings.json: missions[0].layout: "},
      {1, R"({"mission": 1, "layout": 1, "lines": ["a"], "timer": 5})", "briefings.json: missions[0].timer: "},
      {1, R"({"mission": 1, "layout": 1, "line": ["a"]})", "briefings.json: missions[0]"},
  };
  for (const auto& c : cases) {
    const std::string error = errorOf(file(c.at, c.mission));
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.mission << "\n  gave: " << error;
  }
  EXPECT_EQ(errorOf(file()), "");
  EXPECT_NE(errorOf(R"({"missions": []})"), "");
}

}  // namespace
}  // namespace content
