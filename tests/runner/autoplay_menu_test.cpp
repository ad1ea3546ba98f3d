// The bot in the menu, from a save set up for each case: which weapon it buys
// in the armory for the coins and gold bricks it has (the best rated by the
// armory's own bars, never a worse one, nothing it cannot pay for), and what
// it buys on the briefing panel with spare gold. Every purchase is announced
// in a spending line before it is made, and the save agrees with the lines.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "reliability/AutoplayLedger.h"
#include "runner/Autoplay.h"
#include "runner/Game.h"

namespace {

struct Menu {
  std::unique_ptr<runner::Game> game;
  std::ostringstream out;

  explicit Menu(const std::map<std::string, int>& keys) {
    runner::Options o;
    o.headless = true;
    o.savePath = ":memory:";
    o.seed = 2;
    o.contentDir = COMMANDO_CONTENT_DIR;
    game = std::make_unique<runner::Game>(o, nullptr);
    // A player who has been here before: past the first-run panels and grant.
    game->store().setInt("gdpr", 1);
    game->store().setInt("GM_Equiped", 1);
    for (const auto& [key, value] : keys) game->store().setInt(key, value);
    game->boot();
  }
  // Runs the bot until it announces the start of a mission; its lines before that.
  std::vector<std::string> untilPlay() {
    runner::Autoplay bot(*game, out, {});
    std::vector<std::string> lines;
    for (int frame = 0; frame < 60 * 120; ++frame) {
      bot.beforeFrame();
      std::istringstream in(out.str());
      lines.clear();
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (!lines.empty() && lines.back().find(" energy on mission ") != std::string::npos) return lines;
      game->step();
    }
    ADD_FAILURE() << "the bot never pressed Play";
    return lines;
  }
  int get(const std::string& key, int def) { return game->store().getInt(key, def); }
};

struct ArmoryCase {
  const char* name;
  int coins;
  int gold;
  const char* bought;  // empty: nothing
  int weaponIndex;     // its place in the armory, and its id
  int coinsAfter;
  int goldAfter;
};

class ArmoryChoice : public ::testing::TestWithParam<ArmoryCase> {};

TEST_P(ArmoryChoice, BuysTheBestRatedWeaponItCanPayForAndSaysSoFirst) {
  const ArmoryCase& c = GetParam();
  Menu menu({{"TotalCoins", c.coins}, {"TotalGold", c.gold}, {"wAmmo12", 5}, {"wAmmo13", 5}});
  const std::vector<std::string> lines = menu.untilPlay();
  std::vector<std::string> spent;
  autoplay_test::Ledger ledger({c.coins, c.gold, 70});
  for (const std::string& l : lines) {
    if (const auto line = runner::readAutoplayLine(l); line && line->kind == runner::AutoplayLine::Kind::Spending) {
      ledger.follow(*line);
      if (line->energy == 0) spent.push_back(line->what);
    }
  }
  if (*c.bought) {
    ASSERT_EQ(spent, std::vector<std::string>{c.bought});
    EXPECT_EQ(menu.get("WPrice" + std::to_string(c.weaponIndex), -1), 0);
    EXPECT_EQ(menu.get("Equiped", -1), c.weaponIndex);
  } else {
    EXPECT_TRUE(spent.empty()) << spent.front();
    EXPECT_EQ(menu.get("Equiped", 0), 0);
  }
  EXPECT_EQ(menu.get("TotalCoins", -1), c.coinsAfter);
  EXPECT_EQ(menu.get("TotalGold", -1), c.goldAfter);
  // The lines account for every coin and gold brick (energy is charged after the Play line).
  EXPECT_EQ(ledger.expected().coins, c.coinsAfter);
  EXPECT_EQ(ledger.expected().gold, c.goldAfter);
}

// Armory ratings (damage x fire rate): M4 3150, AK 3900, MP5 3600, shotgun 2700,
// SCAR 4200, machine gun 7125, the two snipers 1275 and 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArmoryChoice,
    ::testing::Values(ArmoryCase{"one_coin_short", 4499, 0, "", 0, 4499, 0},
                      ArmoryCase{"gold_bricks_make_up_the_rest", 4000, 10, "AK Rifle", 1, 0, 5},
                      ArmoryCase{"the_better_rated_not_the_dearer", 9000, 0, "AK Rifle", 1, 4500, 0},
                      ArmoryCase{"exactly_the_machine_gun", 12500, 0, "Machine Gun", 5, 0, 0},
                      ArmoryCase{"no_sniper_for_a_rich_player", 40000, 0, "Machine Gun", 5, 27500, 0}),
    [](const ::testing::TestParamInfo<ArmoryCase>& info) { return std::string(info.param.name); });

struct BriefingCase {
  const char* name;
  int gold;
  int medkits;
  int grenades;
  std::vector<std::string> bought;
  int goldAfter;
  int medkitsAfter;
  int grenadesAfter;
};

class BriefingPurchases : public ::testing::TestWithParam<BriefingCase> {};

TEST_P(BriefingPurchases, SpareGoldBuysMedkitsFirstThenGrenades) {
  const BriefingCase& c = GetParam();
  Menu menu({{"TotalGold", c.gold}, {"wAmmo13", c.medkits}, {"wAmmo12", c.grenades}});
  std::vector<std::string> bought;
  for (const std::string& l : menu.untilPlay()) {
    if (const auto line = runner::readAutoplayLine(l); line && line->gold > 0) bought.push_back(line->what);
  }
  EXPECT_EQ(bought, c.bought);
  EXPECT_EQ(menu.get("TotalGold", -1), c.goldAfter);
  EXPECT_EQ(menu.get("wAmmo13", -1), c.medkitsAfter);
  EXPECT_EQ(menu.get("wAmmo12", -1), c.grenadesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BriefingPurchases,
    ::testing::Values(BriefingCase{"both", 25, 2, 2, {"3 medkits", "3 grenades"}, 0, 5, 5},
                      BriefingCase{"grenades_only_below_the_medkit_price", 14, 2, 2, {"3 grenades"}, 4, 2, 5},
                      BriefingCase{"well_stocked", 40, 5, 5, {}, 40, 5, 5},
                      BriefingCase{"medkits_until_there_are_three", 30, 0, 5, {"3 medkits"}, 15, 3, 5}),
    [](const ::testing::TestParamInfo<BriefingCase>& info) { return std::string(info.param.name); });

}  // namespace
