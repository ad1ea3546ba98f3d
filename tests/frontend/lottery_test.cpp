// The lottery wheel: the prize draw, what each prize pays, and the turn.
#include "frontend/Lottery.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "MenuGame.h"
#include "platform/core/Random.h"
#include "state/MyCoinManager.h"

namespace game {
namespace {

TEST(LotteryDraw, EnergyAlmostNeverAndTheOthersOneInFour) {
  eng::Random random(20240611);
  std::array<int, 5> counts{};
  const int draws = 200000;
  for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(drawLotteryPrize(random))];
  EXPECT_LT(counts[0], draws / 10000);
  for (int r = 1; r <= 4; ++r)
    EXPECT_NEAR(counts[static_cast<std::size_t>(r)], draws / 4, draws / 100) << "prize " << r;
}

class LotteryWheel : public ::testing::Test {
 protected:
  void SetUp() override {
    menu.store().setInt("gdpr", 1);
    menu.toMain();
    menu.component<eng::ui::Button>("Canvas/MainScreen/LuckyWheel").press();
    menu.frames(1);
  }
  Lottery& wheel() { return menu.component<Lottery>("Canvas/MainScreen/Lottery"); }
  bool shown(const std::string& popUp) { return menu.at("Canvas/MainScreen/Lottery/" + popUp).activeSelf(); }
  testing::MenuGame menu;
};

struct PrizeCase {
  int r;
  const char* popUp;
  const char* key;
  int before;
  int after;
};

TEST_F(LotteryWheel, EachPrizeShowsItsPopUpAndPaysItsAmount) {
  const PrizeCase cases[] = {{0, "EnergyPopUp", "TotalEnergy", 70, 140},
                             {1, "CashPopUp", "TotalCoins", 100, 600},
                             {2, "GoldPopUp", "TotalGold", 5, 15},
                             {3, "MedipackPopUp", "wAmmo13", 2, 4},
                             {4, "GrenadesPopUp", "wAmmo12", 2, 5}};
  for (const PrizeCase& c : cases) {
    SCOPED_TRACE(c.popUp);
    eng::SaveStore& s = menu.store();
    EXPECT_EQ(s.getInt(c.key, c.before), c.before);
    wheel().ApplyPrize(c.r);
    EXPECT_TRUE(shown(c.popUp));
    EXPECT_EQ(s.getInt(c.key, -1), c.after);
    menu.at(std::string("Canvas/MainScreen/Lottery/") + c.popUp).setActive(false);
  }
}

TEST_F(LotteryWheel, AbsentStocksCountFromZero) {
  menu.store().deleteAll();
  wheel().ApplyPrize(4);
  EXPECT_EQ(menu.store().getInt("wAmmo12", -1), 3);
  wheel().ApplyPrize(3);
  EXPECT_EQ(menu.store().getInt("wAmmo13", -1), 2);
}

TEST_F(LotteryWheel, TurnsSixThousandDegreesBackwardsInTenSecondsThenRests) {
  eng::GameObject& disc = menu.at("Canvas/MainScreen/Lottery/Wheel");
  menu.component<eng::ui::Button>("Canvas/MainScreen/Lottery/Spin").press();
  EXPECT_TRUE(wheel().spinning());
  menu.frames(599);
  EXPECT_TRUE(wheel().spinning());
  menu.frames(1);
  EXPECT_FALSE(wheel().spinning());
  // 1000, 800, 600, 400 and 200 degrees a second for two seconds each, backwards:
  // -6000 degrees leaves the disc at 120 degrees.
  EXPECT_NEAR(disc.transform().localEulerAngles().z, 120.0f, 0.5f);
  const float resting = disc.transform().localEulerAngles().z;
  menu.frames(60);
  EXPECT_FLOAT_EQ(disc.transform().localEulerAngles().z, resting);
}

}  // namespace
}  // namespace game
