// The missions content: the shipped file holds sixteen playable missions,
// and broken level data is refused with the file, field path and fault.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/Missions.h"
#include "content/Reader.h"

namespace {

using Json = nlohmann::ordered_json;

// Reads the shipped missions.json into an editable JSON tree and sends it, whole or damaged, back
// through the content reader as text. Shipped and broken data therefore take the same path from
// parsing to validation. One test checks the missions that come out; the table-driven one damages
// a fresh copy for each case and compares the error it raises.
Json shipped() {
  std::ifstream in(std::string(COMMANDO_CONTENT_DIR) + "/missions.json");
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// The name given to parse is the prefix the expected messages begin with, so changing it here
// breaks every row of the table.
content::Missions read(const Json& j) {
  content::Document doc = content::Document::parse("missions.json", j.dump());
  return content::readMissions(doc.root());
}

TEST(MissionsContent, EveryShippedMissionCanBeWon) {
  const content::Missions m = read(shipped());
  ASSERT_EQ(m.list.size(), 16u);
  int snipers = 0;
  for (const content::Mission& mission : m.list) {
    // The total is a lower bound, so a mission may place more enemies than it counts. Eight placed
    // against a total of 40 is refused in the table below.
    EXPECT_GE(static_cast<int>(mission.enemyPlacements.size()), mission.enemies);
    snipers += mission.sniper;
    // Everyone placed stands inside the arena.
    for (const auto& p : mission.enemyPlacements) {
      // Positions are measured from the arena's centre, so half the size is the limit: with a
      // width of 80, x must lie strictly between -40 and 40. The arena's second size bounds z,
      // which is at[2].
      EXPECT_LT(std::abs(p.at[0]), mission.arenaSize[0] / 2);
      EXPECT_LT(std::abs(p.at[2]), mission.arenaSize[1] / 2);
    }
  }
  EXPECT_GT(snipers, 0);
  // Numbers outside the list are clamped, not refused: 40 gives the last mission's enemy count and
  // -2 the first's.
  EXPECT_EQ(m.mission(40).enemies, m.list.back().enemies);
  EXPECT_EQ(m.mission(-2).enemies, m.list.front().enemies);
}

struct BrokenCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*breakIt)(Json&);
  const char* message;
};

class BrokenMissions : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenMissions, AreRefusedWithWhereAndWhy) {
  Json j = shipped();
  GetParam().breakIt(j);
  try {
    read(j);
    // Reached only when read accepted the damaged data; without it such a case would pass
    // silently.
    FAIL() << "accepted";
  } catch (const content::Error& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenMissions,
    ::testing::Values(
        BrokenCase{"fewer_enemies_placed_than_the_total",
                   [](Json& j) { j["missions"][2]["enemies"] = 40; },
                   "missions.json: missions[2].enemyPlacements: 8 enemies placed, fewer than the enemy total 40"},
        BrokenCase{"unknown_enemy_kind", [](Json& j) { j["missions"][4]["enemyPlacements"][1]["kind"] = "ninja"; },
                   "missions.json: missions[4].enemyPlacements[1]: unknown enemy kind \"ninja\""},
        BrokenCase{"unknown_block_kind", [](Json& j) { j["missions"][0]["blocks"][0]["kind"] = "castle"; },
                   "missions.json: missions[0].blocks[0].kind: expected \"building\", \"wall\", \"cover\" or "
                   "\"tower\", found \"castle\""},
        BrokenCase{"enemy_kind_without_a_head",
                   [](Json& j) { j["enemyKinds"][0]["zones"][0]["head"] = false; },
                   "missions.json: enemyKinds[0].zones: needs at least one head part and one other part"},
        BrokenCase{"accuracy_above_one", [](Json& j) { j["enemyKinds"][1]["accuracy"] = 1.5; },
                   "missions.json: enemyKinds[1].accuracy: expected a number from 0 to 1, found 1.5"},
        BrokenCase{"unknown_tactics", [](Json& j) { j["enemyKinds"][2]["tactics"] = "dance"; },
                   "missions.json: enemyKinds[2].tactics: expected \"cover\", \"hold\" or \"rush\", found \"dance\""},
        BrokenCase{"difficulty_out_of_range", [](Json& j) { j["missions"][15]["difficulty"]["accuracy"] = 9; },
                   "missions.json: missions[15].difficulty.accuracy: expected a number from 0 to 5, found 9"},
        BrokenCase{"start_point_without_yaw", [](Json& j) { j["missions"][3]["start"].erase("yaw"); },
                   "missions.json: missions[3].start: missing field \"yaw\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
