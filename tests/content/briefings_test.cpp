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
  // `at` counts missions from 1, so the default of 0 matches none and gives the file with no
  // replacement. Mission m lands at index m - 1, which is why a fault in mission 3 is reported
  // under missions[2].
  std::string text = R"({"missions": [)";
  for (int m = 1; m <= 16; ++m) {
    if (m > 1) text += ",";
    // The replacement goes in as it stands, and its "mission" number need not match its place. The
    // case with a misplaced mission relies on that.
    text += m == at ? replace
                    : R"({"mission": )" + std::to_string(m) + R"(, "layout": 1, "lines": ["Go.", "Now."]})";
  }
  return text + "]}";
}

// Gives the text of the error, or "" when the file is accepted. No enemy totals are passed to
// readBriefings here; the test of stated figures further down passes them itself.
std::string briefingsError(const std::string& text) {
  try {
    Document document = Document::parse("briefings.json", text);
    readBriefings(document.root());
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(Briefings, ShippedMissionsEachFitTheirLayout) {
  // Loads the whole content directory and keeps the briefings, so a fault in another shipped file
  // fails this test too.
  const Briefings b = load(COMMANDO_CONTENT_DIR).briefings;
  ASSERT_EQ(b.missions.size(), 16u);
  for (int m = 1; m <= 16; ++m) {
    const Briefing* mission = b.mission(m);
    // Missions are looked up by number from 1, and a number outside the list gives null. The
    // assertion stops the test before the pointer is used on the next line.
    ASSERT_NE(mission, nullptr);
    // briefingRuns is the most lines a layout can take. Fewer lines are fine.
    EXPECT_LE(static_cast<int>(mission->lines.size()), briefingRuns(mission->layout)) << "mission " << m;
  }
  EXPECT_EQ(b.mission(0), nullptr);
  EXPECT_EQ(b.mission(17), nullptr);
  // Each flag adds 0 or 1, so these count the missions with an airdrop and those with a timer.
  // Giving a second shipped mission either one means changing the expected count below.
  int airdrops = 0, timers = 0;
  for (const Briefing& m : b.missions) {
    airdrops += m.airdrop;
    timers += m.timerSeconds.has_value();
  }
  EXPECT_EQ(airdrops, 1);
  EXPECT_EQ(timers, 1);
}

TEST(Briefings, OptionalValuesAreRead) {
  // Mission 4 uses layout 4 because fighterPlanes is refused with the other layouts, as the fault
  // table below shows.
  Document d = Document::parse("briefings.json",
                               file(4, R"({"mission": 4, "layout": 4, "fighterPlanes": 5, "timer": 90,
                                         "lines": ["Up."]})"));
  const Briefings b = readBriefings(d.root());
  EXPECT_EQ(b.mission(4)->fighterPlanes, 5);
  EXPECT_EQ(b.mission(4)->timerSeconds, 90);
  EXPECT_FALSE(b.mission(3)->timerSeconds.has_value());
  // Mission 3 is one of the filler missions and names neither value: the timer stays unset, while
  // the number of planes falls back to 3.
  EXPECT_EQ(b.mission(3)->fighterPlanes, 3);
}

TEST(Briefings, FaultsAreNamedWithTheirPath) {
  // `at` is the number of the mission replaced, so the expected path holds at - 1. A message that
  // ends after its path leaves the wording of the problem open.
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
    const std::string error = briefingsError(file(c.at, c.mission));
    // rfind with position 0 matches only at the start, so the message needs to be just a prefix of
    // the error. The misspelt "line" case stops at "missions[0]" and accepts a path that ends
    // there or goes deeper.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.mission << "\n  gave: " << error;
  }
  // The file with no replacement must be accepted. Otherwise the cases above could be reporting a
  // fault in the filler missions.
  EXPECT_EQ(briefingsError(file()), "");
  EXPECT_NE(briefingsError(R"({"missions": []})"), "");
}

// A number of enemies, planes or minutes written in a briefing must be the
// mission's own; mission 16 used to speak of seven guards with fourteen to kill.
TEST(Briefings, StatedFiguresMustAgreeWithTheMission) {
  // Each stated number is compared with the figure its noun refers to: guards with the enemy
  // total, interceptors with fighterPlanes, minutes with the timer. The timer is in seconds, so
  // 240 is 4 minutes and contradicts "five minutes", while 300 is 5 and agrees. Numbers count
  // whether written as words, as digits or in French.
  const struct {
    const char* mission;  // stands for mission 16, whose enemy total is given as 14 below
    const char* problem;  // "" when the briefing agrees
  } cases[] = {
      {R"({"mission": 16, "layout": 8, "lines": ["Last bridge. Seven guards cover the pillars."]})",
       "briefings.json: missions[15].lines[0]: \"seven guards\" says 7, but the mission's enemy total is 14"},
      {R"({"mission": 16, "layout": 8, "lines": ["Last bridge. Fourteen guards cover the pillars."]})", ""},
      // A translation is read the same way.
      {R"({"mission": 16, "layout": 8, "lines": ["Last bridge. Fourteen guards cover the pillars."],
          "translations": {"fr": ["Dernier pont. Sept gardes couvrent les piliers."]}})",
       "briefings.json: missions[15].translations.fr[0]: \"sept gardes\" says 7, but the mission's enemy total is 14"},
      {R"({"mission": 16, "layout": 8, "lines": ["Last bridge. Fourteen guards cover the pillars."],
          "translations": {"fr": ["Dernier pont. Quatorze gardes couvrent les piliers."]}})", ""},
      {R"({"mission": 16, "layout": 8, "lines": ["Go.", "Then clear the 12 armed defenders."]})",
       "briefings.json: missions[15].lines[1]: \"12 armed defenders\" says 12, but the mission's enemy total is 14"},
      {R"({"mission": 16, "layout": 1, "lines": ["Clear the fourteen hostiles."]})", ""},
      {R"({"mission": 16, "layout": 1, "lines": ["Twenty-one sentries watch the road."]})",
       "briefings.json: missions[15].lines[0]: \"twenty-one sentries\" says 21, but the mission's enemy total is 14"},
      // Kills are a layout's objective, not the total: not checked.
      {R"({"mission": 16, "layout": 8, "lines": ["Seven kills clear the way."]})", ""},
      {R"({"mission": 16, "layout": 4, "fighterPlanes": 3, "lines": ["Four interceptors are up."]})",
       "briefings.json: missions[15].lines[0]: \"four interceptors\" says 4, but its fighter planes is 3"},
      {R"({"mission": 16, "layout": 4, "fighterPlanes": 4, "lines": ["Four interceptors are up."]})", ""},
      {R"({"mission": 16, "layout": 7, "timer": 240, "lines": ["The convoy leaves in five minutes."]})",
       "briefings.json: missions[15].lines[0]: \"five minutes\" says 5, but its timer in minutes is 4"},
      {R"({"mission": 16, "layout": 7, "timer": 300, "lines": ["The convoy leaves in five minutes."]})", ""},
  };
  // Totals are indexed from 0, so mission 16 is entry 15. The others get 1, which has no effect
  // because the filler lines state no number.
  std::vector<int> totals(16, 1);
  totals[15] = 14;
  for (const auto& c : cases) {
    // Declared inside the loop so that it is empty again for each case; a case that is accepted
    // leaves it at "", which is what the agreeing cases expect.
    std::string error;
    try {
      Document d = Document::parse("briefings.json", file(16, c.mission));
      // Passing the totals lets the reader compare the words with the enemy count. The result is
      // dropped, since only the error matters.
      readBriefings(d.root(), totals);
    } catch (const Error& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.problem) << c.mission;
  }
}

}  // namespace
}  // namespace content
