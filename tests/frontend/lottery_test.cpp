// The lottery wheel: the prize draw, what each prize pays, and the turn.
#include "frontend/Lottery.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <cmath>
#include <set>
#include <utility>

#include "MenuGame.h"
#include "platform/core/Random.h"
#include "state/MyCoinManager.h"

namespace game {
namespace {

// The fixed seed makes the counts the same on each run. Of 200000 draws, prize 0 must come up
// fewer than 20 times, and prizes 1 to 4 must each land within 2000 of 50000.
TEST(LotteryDraw, EnergyAlmostNeverAndTheOthersOneInFour) {
  eng::Random random(20240611);
  std::array<int, 5> counts{};
  const int draws = 200000;
  // The drawn prize number is used directly as the index, so a number outside 0 to 4 would write
  // past the five counters.
  for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(drawLotteryPrize(random))];
  EXPECT_LT(counts[0], draws / 10000);
  for (int r = 1; r <= 4; ++r)
    EXPECT_NEAR(counts[static_cast<std::size_t>(r)], draws / 4, draws / 100) << "prize " << r;
}

class LotteryWheel : public ::testing::Test {
 protected:
  // The stored "gdpr" answer has to be in place before the menu starts. The wheel is then opened
  // through its own button, and one frame runs before a test touches it.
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
    // The fallback is the expected amount itself, so this passes for a missing key as well as for
    // one that holds the amount.
    EXPECT_EQ(s.getInt(c.key, c.before), c.before);
    wheel().ApplyPrize(c.r);
    EXPECT_TRUE(shown(c.popUp));
    // Here the fallback is -1, so a prize that stores nothing fails instead of slipping through.
    EXPECT_EQ(s.getInt(c.key, -1), c.after);
    menu.at(std::string("Canvas/MainScreen/Lottery/") + c.popUp).setActive(false);
  }
}

// With the whole store wiped, the result is the bare prize: 0 + 3 under "wAmmo12" and 0 + 2 under
// "wAmmo13".
TEST_F(LotteryWheel, AbsentStocksCountFromZero) {
  menu.store().deleteAll();
  wheel().ApplyPrize(4);
  EXPECT_EQ(menu.store().getInt("wAmmo12", -1), 3);
  wheel().ApplyPrize(3);
  EXPECT_EQ(menu.store().getInt("wAmmo13", -1), 2);
}

// Each spin turns ten seconds, at least its five steps (1000, 800, 600,
// 400 and 200 degrees a second for two seconds each: 6000 degrees) and less
// than a turn more, and comes to rest with the prize it pays under the
// pointer: spin after spin, whatever segment it started from.
TEST_F(LotteryWheel, ComesToRestOnThePrizeItPays) {
  eng::GameObject& disc = menu.at("Canvas/MainScreen/Lottery/Wheel");
  const std::pair<const char*, const char*> paid[] = {{"EnergyPopUp", "TotalEnergy"}, {"CashPopUp", "TotalCoins"},
                                                      {"GoldPopUp", "TotalGold"}, {"MedipackPopUp", "wAmmo13"},
                                                      {"GrenadesPopUp", "wAmmo12"}};
  std::set<int> prizes;
  for (int spin = 0; spin < 6; ++spin) {
    SCOPED_TRACE(spin);
    menu.store().setInt("TotalGold", 100);
    // Read before the press, because the extra turn depends on the segment the spin starts from.
    const int from = wheel().segmentShown();
    float turned = 0.0f, last = disc.transform().localEulerAngles().z;
    menu.component<eng::ui::Button>("Canvas/MainScreen/Lottery/Spin").press();
    // Ten seconds are 600 frames at 60 a second. The wheel must still be spinning after each of
    // the first 599 and stop exactly on the next one.
    for (int frame = 0; frame < 599; ++frame) {
      menu.frames(1);
      const float now = disc.transform().localEulerAngles().z;
      // The angle falls as the wheel turns and wraps at zero: from 10 to 350 degrees gives 10 -
      // 350 + 360 = 20 degrees turned. At 1000 degrees a second a frame covers about 17 degrees,
      // so the wrap is never ambiguous.
      turned += std::fmod(last - now + 360.0f, 360.0f);  // backwards, less than a turn a frame
      last = now;
      ASSERT_TRUE(wheel().spinning());
    }
    menu.frames(1);
    ASSERT_FALSE(wheel().spinning());
    const int shown = wheel().segmentShown();
    EXPECT_TRUE(menu.at(std::string("Canvas/MainScreen/Lottery/") + paid[shown].first).activeSelf()) << shown;
    // What was turned beyond the 6000 degrees of the steps must be the extra turn for this pair of
    // segments, give or take 8 degrees.
    EXPECT_NEAR(Lottery::extraTurn(100.0f, from, shown), turned - 6000.0f, 8.0f) << "from " << from;
    prizes.insert(shown);
    const float resting = disc.transform().localEulerAngles().z;
    menu.frames(60);
    EXPECT_FLOAT_EQ(disc.transform().localEulerAngles().z, resting);
    // Closing the pop-ups keeps one left open by this spin from satisfying the next spin's check.
    for (const auto& p : paid) menu.at(std::string("Canvas/MainScreen/Lottery/") + p.first).setActive(false);
  }
  EXPECT_GE(prizes.size(), 2u);  // not one segment every time
}

// Tries each ordered pair of segments, including a segment to itself. With 72 degree segments,
// going from 0 to 1 needs 192 degrees: 6000 leaves 240 after whole turns, and 240 + 192 is 72 past
// a full turn.
TEST(LotteryTurn, TheExtraTurnBringsTheSegmentUnderThePointer) {
  for (int from = 0; from < Lottery::kPrizes; ++from)
    for (int to = 0; to < Lottery::kPrizes; ++to) {
      const float extra = Lottery::extraTurn(100.0f, from, to);
      EXPECT_GE(extra, 0.0f);
      EXPECT_LT(extra, 360.0f);
      // Backwards from `from` at the top by the whole turn: `to` at the top.
      const double at = std::fmod(static_cast<double>(to - from) * Lottery::kSegmentDegrees -
                                      Lottery::stepsDegrees(100.0f) - extra + 3600.0,
                                  360.0);
      // An angle just under 360 is as close to the top as one just over 0, so the smaller of the
      // two distances is compared.
      EXPECT_NEAR(std::min(at, 360.0 - at), 0.0, 1e-3) << from << " to " << to;
    }
  EXPECT_DOUBLE_EQ(Lottery::stepsDegrees(100.0f), 6000.0);
}

TEST(LotterySound, TicksComeAtEachSegmentEdgeTheWheelPassesAndSlowWithIt) {
  // 6000 degrees in ten seconds past edges 72 degrees apart: 83 ticks.
  const std::vector<double> ticks = Lottery::edgeTimes(100.0f, 72.0f);
  ASSERT_EQ(ticks.size(), 83u);
  EXPECT_NEAR(ticks.front(), 0.072, 1e-9);  // 1000 degrees a second
  // Index 27 is the 28th edge, at 2016 degrees. The first two seconds cover 2000, and the other 16
  // at 800 degrees a second put the tick at 2.02 s.
  EXPECT_NEAR(ticks[27], 2.0 + (28 * 72.0 - 2000.0) / 800.0, 1e-9);  // the first past the slowdown at 2 s
  // The 83rd edge lies at 5976 degrees, 376 past the 5600 covered in eight seconds, so it ticks at
  // 9.88 s.
  EXPECT_NEAR(ticks.back(), 8.0 + (83 * 72.0 - 5600.0) / 200.0, 1e-9);  // at 200 degrees a second
  // The gap between ticks may only stay or grow, from 0.072 s at full speed to 0.36 s at the last.
  // The small allowance absorbs rounding between equal gaps.
  for (std::size_t i = 2; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], ticks[i - 1] - ticks[i - 2] - 1e-9);
  EXPECT_DOUBLE_EQ(Lottery::spinSeconds(100.0f), 10.0);
  EXPECT_TRUE(Lottery::edgeTimes(0.0f, 72.0f).empty());
}

TEST_F(LotteryWheel, ASpinPlaysTheWheelsTickingWithTheChimeWhenItStops) {
  // Empties the list of started sounds, so that what is read after the press comes from the spin
  // alone.
  menu.game().audio().takeStarted();
  menu.component<eng::ui::Button>("Canvas/MainScreen/Lottery/Spin").press();
  const std::vector<std::string> started = menu.game().audio().takeStarted();
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  const auto spun = std::find_if(started.begin(), started.end(),
                                 [](const std::string& name) { return name.rfind("Wheel.Spin.", 0) == 0; });
  ASSERT_NE(spun, started.end());
  const eng::ClipRef spin = menu.game().clips().find(*spun);
  ASSERT_TRUE(spin);
  // The ticking and the chime are one clip, as long as the ten second spin plus the chime.
  EXPECT_NEAR(spin->length, 10.0 + menu.game().clips().sound("Wheel.Prize")->length, 1e-6);
}

}  // namespace
}  // namespace game
