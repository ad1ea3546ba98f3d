// The weapon table and the menu's tuning values: the faults their own checks catch.
#include "content/Armory.h"
#include "content/Menu.h"
#include "content/Reader.h"

#include <gtest/gtest.h>

#include <string>

namespace content {
namespace {

std::string weapon(int id, const char* ratings = "[10, 20, 30, 40]") {
  return "{\"id\": " + std::to_string(id) + R"(, "name": "W", "price": 100, "ratings": )" + ratings +
         R"(, "icon": {"sprite": "s", "width": 10, "height": 10}})";
}

std::string armory(const std::string& weapons) {
  return R"({"weapons": [)" + weapons + R"(], "firstRunGrant": {"grenades": 2, "medkits": 2}})";
}

struct FaultCase {
  const char* name;
  std::string text;
  const char* path;
  const char* problem;
};

class ArmoryFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ArmoryFaults, NameTheWeaponAndTheProblem) {
  const FaultCase& c = GetParam();
  Document d = Document::parse("weapons.json", c.text);
  try {
    readArmory(d.root());
    FAIL() << "read without error";
  } catch (const Error& e) {
    EXPECT_EQ(e.path(), c.path);
    EXPECT_EQ(e.problem(), c.problem);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArmoryFaults,
    ::testing::Values(FaultCase{"duplicate_id", armory(weapon(0) + "," + weapon(1) + "," + weapon(1)), "weapons[2]",
                                "weapon id 1 is used twice"},
                      FaultCase{"first_not_zero", armory(weapon(2) + "," + weapon(0)), "weapons[0]",
                                "the first weapon must have id 0 (the mission-1 reward owns and equips it)"},
                      FaultCase{"three_ratings", armory(weapon(0, "[1, 2, 3]")), "weapons[0].ratings",
                                "expected 4 elements, found 3"}),
    [](const auto& info) { return std::string(info.param.name); });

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
