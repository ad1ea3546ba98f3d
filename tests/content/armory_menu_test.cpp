// The weapon table and the menu's tuning values: the faults their own checks catch.
#include "content/Armory.h"
#include "content/Menu.h"
#include "content/Reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace content {
namespace {

using Json = nlohmann::ordered_json;

// Each call reads and parses the weapons file again, so a test can edit the tree it gets without
// touching what another test sees. A file that cannot be opened leaves the text empty, and
// Json::parse then throws instead of handing back an empty table.
Json shipped() {
  std::ifstream in(std::string(COMMANDO_CONTENT_DIR) + "/weapons.json");
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// Turns the edited tree back into text and parses that, so an edit passes through Document and
// readArmory just as file contents do. The name given to Document::parse is only a label here, but
// it opens each expected message below, as in "weapons.json: weapons[2]: ...".
Armory read(const Json& j) {
  Document d = Document::parse("weapons.json", j.dump());
  return readArmory(d.root());
}

// The shipped weapons as the armory rates them: each rating ranks the
// weapons as the figure it stands for does, so the longest reach rates
// highest on range and the quickest gun highest on fire rate.
TEST(WeaponTable, ShippedRatingsFollowTheFigures) {
  const Armory a = read(shipped());
  // An assertion that stops the test, because both helpers below start from weapon 0 and index the
  // list without a check of their own.
  ASSERT_GE(a.weapons.size(), Armory::kFewestWeapons);
  // Gives the position of the weapon whose figures beat the others under `better`. The comparisons
  // passed in are strict, so on a tie the earlier weapon stays.
  auto best = [&](auto better) {
    std::size_t b = 0;
    for (std::size_t i = 1; i < a.weapons.size(); ++i)
      if (better(a.weapons[i].figures, a.weapons[b].figures)) b = i;
    return b;
  };
  // The same search over rating `k`, again strict with the earlier weapon kept on a tie. Two
  // weapons that share both the best figure and the top rating therefore give one position in both
  // searches, and the comparisons below still hold.
  auto highest = [&](int k) {
    std::size_t b = 0;
    for (std::size_t i = 1; i < a.weapons.size(); ++i)
      if (a.weapons[i].ratings[k] > a.weapons[b].ratings[k]) b = i;
    return b;
  };
  EXPECT_EQ(highest(kRange), best([](const auto& x, const auto& y) { return x.range > y.range; }));
  EXPECT_EQ(highest(kDamage), best([](const auto& x, const auto& y) { return x.damage > y.damage; }));
  // For fire interval and recoil the smaller figure is the better one: a gun that fires every 0.2
  // beats one that fires every 1.3. The comparison is turned round here and on the next line.
  EXPECT_EQ(highest(kFireRate), best([](const auto& x, const auto& y) { return x.fireInterval < y.fireInterval; }));
  EXPECT_EQ(highest(kAccuracy), best([](const auto& x, const auto& y) { return x.recoil < y.recoil; }));
  // In the file, sniperRifle is a weapon id, while the loaded value is used as a position in the
  // weapons list. Looking up the name shows that the reader resolved the one into the other.
  EXPECT_EQ(a.weapons[a.sniperRifle].name, "Sniper Rifle");
  EXPECT_EQ(a.weapons.front().id, 0);
}

// One edit to the shipped table and the full message it must cause. The edit is a plain function
// pointer, so the lambdas in the table cannot capture anything. The name becomes part of the
// test's name and must hold only letters, digits and underscores.
struct BrokenWeaponCase {
  const char* name;
  void (*breakIt)(Json&);
  const char* message;
};

class BrokenWeapons : public ::testing::TestWithParam<BrokenWeaponCase> {};

// Every case starts from a fresh copy of the shipped table and makes its edit there. FAIL()
// returns from the test without throwing, so the handler below does not catch it, and an exception
// of a type other than Error still fails the test.
TEST_P(BrokenWeapons, AreRefusedWithWhereAndWhy) {
  Json j = shipped();
  GetParam().breakIt(j);
  try {
    read(j);
    FAIL() << "accepted";
  } catch (const Error& e) {
    // The whole text is compared, so file label, field path and wording are all fixed. An edit
    // that breaks two rules would pass or fail by which rule the reader checks first.
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// Many messages quote figures of the shipped weapons, such as the 0.2 fire interval and the rating
// of 70 of the M4 Carbine. Rebalancing the weapons can therefore change the expected texts here
// even when the checks stay the same.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenWeapons,
    ::testing::Values(
        BrokenWeaponCase{"duplicate_id", [](Json& j) { j["weapons"][2]["id"] = 1; },
                   "weapons.json: weapons[2]: weapon id 1 is used twice"},
        BrokenWeaponCase{"first_not_zero", [](Json& j) { j["weapons"][0]["id"] = 40; },
                   "weapons.json: weapons[0]: the first weapon must have id 0 (the mission-1 reward owns and "
                   "equips it)"},
        BrokenWeaponCase{"duplicate_name", [](Json& j) { j["weapons"][3]["name"] = "AK Rifle"; },
                   "weapons.json: weapons[3]: weapon name \"AK Rifle\" is used twice"},
        BrokenWeaponCase{"three_ratings", [](Json& j) { j["weapons"][0]["ratings"].erase(3); },
                   "weapons.json: weapons[0].ratings: expected 4 elements, found 3"},
        BrokenWeaponCase{"no_combat_figures", [](Json& j) { j["weapons"][1].erase("range"); },
                   "weapons.json: weapons[1]: missing field \"range\""},
        // The rifle that reaches 160 rated below the carbine that reaches 120.
        BrokenWeaponCase{"range_rated_against_the_range", [](Json& j) { j["weapons"][4]["ratings"][2] = 40; },
                   "weapons.json: weapons[4].ratings[2]: Range rating 40 must be above the 50 of \"M4 Carbine\": "
                   "its range 160 is better than 120"},
        BrokenWeaponCase{"fire_rate_rated_against_the_interval", [](Json& j) { j["weapons"][7]["ratings"][3] = 99; },
                   "weapons.json: weapons[7].ratings[3]: FireRate rating 99 must be below the 70 of \"M4 "
                   "Carbine\": its fire interval 1.3 is worse than 0.2"},
        BrokenWeaponCase{"same_figure_rated_apart",
                   [](Json& j) { j["weapons"][1]["damage"] = j["weapons"][0]["damage"]; },
                   "weapons.json: weapons[1].ratings[0]: Damage rating 50 must be equal to the 45 of \"M4 "
                   "Carbine\": its damage 34 is the same as 34"},
        BrokenWeaponCase{"more_weapons_than_slots",
                   [](Json& j) {
                     // The shipped table has eight weapons, so four copies make 12, one more than
                     // the 11 allowed.
                     for (int i = 0; i < 4; ++i) {
                       Json w = j["weapons"][0];
                       // New ids from 100 to 103 and new names keep the copies clear of the
                       // duplicate checks, which leaves the number of weapons as the fault.
                       w["id"] = 100 + i;
                       w["name"] = "Copy " + std::to_string(i);
                       j["weapons"].push_back(w);
                     }
                   },
                   "weapons.json: weapons: expected at most 11 elements, found 12"},
        BrokenWeaponCase{"too_few_for_the_sniper_swap", [](Json& j) { j["weapons"].erase(5), j["weapons"].erase(5), j["weapons"].erase(5); },
                   "weapons.json: weapons: expected at least 6 elements, found 5"},
        BrokenWeaponCase{"unknown_sniper_rifle", [](Json& j) { j["sniperRifle"] = 70; },
                   "weapons.json: sniperRifle: no armory weapon has id 70"},
        BrokenWeaponCase{"swap_partner_named_like_an_armory_weapon",
                   [](Json& j) { j["swapPartner"]["name"] = "M4 Carbine"; },
                   "weapons.json: swapPartner: the swap partner \"M4 Carbine\" has the name of an armory weapon"},
        BrokenWeaponCase{"butt_of_paper", [](Json& j) { j["weapons"][2]["model"]["butt"] = "paper"; },
                   "weapons.json: weapons[2].model.butt: expected one of \"fixed\", \"skeleton\", \"none\", "
                   "found \"paper\""},
        BrokenWeaponCase{"model_without_its_frame", [](Json& j) { j["weapons"][0]["model"].erase("frame"); },
                   "weapons.json: weapons[0].model: missing field \"frame\""}),
    [](const auto& info) { return std::string(info.param.name); });

// 90 is four times 20 with 10 left over, so it breaks the rule. The path and the problem are
// compared separately here, without the file label that what() puts in front.
TEST(MenuTuning, WheelSpeedMustBeAMultipleOfTwenty) {
  Document d = Document::parse("menu.json", R"({"loadingSpeed": 70, "wheelSpeed": 90,
                                               "sensitivity": {"min": 0.01, "max": 1}})");
  try {
    readMenu(d.root());
    FAIL() << "read without error";
  } catch (const Error& e) {
    EXPECT_EQ(e.path(), "wheelSpeed");
    EXPECT_EQ(e.problem(), "wheel speed must be a multiple of 20, found 90");
  }
}

}  // namespace
}  // namespace content
