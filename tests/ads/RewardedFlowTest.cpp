// The rewarded-video handshake end to end in the real game: the listener
// turns events into flags, the coins screen's checker pays or shows its
// notice, and a pending payout waits in the save for the next checker.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/AdsManagerEventListener.h"
#include "ads/RewardedVideoChecker.h"
#include "platform/ui/Widgets.h"
#include "state/MyCoinManager.h"

namespace {

using adstest::RealGame;

constexpr const char* kScreen = "Canvas/CoinsScreen";
constexpr const char* kButton = "Canvas/CoinsScreen/GetMoreCoins";
constexpr const char* kNotice = "Canvas/CoinsScreen/RewardedNotAvailable";

int coins() { return game::MyCoinManager::Instance->GetCoins(); }

bool press(RealGame& g, const std::string& path) {
  eng::GameObject* o = g.find(path);
  eng::ui::Button* b = o ? o->get<eng::ui::Button>() : nullptr;
  return b && b->press();
}

// One event of a rewarded video, raised by the network for unit "u".
enum class Ev { Loaded, Shown, Closed, Reward, Expired, FailedToPlay };

void raise(eng::AdEvents& e, Ev ev) {
  switch (ev) {
    case Ev::Loaded: e.rewardedVideoLoaded.emit("u"); break;
    case Ev::Shown: e.rewardedVideoShown.emit("u"); break;
    case Ev::Closed: e.rewardedVideoClosed.emit("u"); break;
    case Ev::Reward: e.rewardedVideoReceivedReward.emit({"u", "reward", 1.0f}); break;
    case Ev::Expired: e.rewardedVideoExpired.emit("u"); break;
    case Ev::FailedToPlay: e.rewardedVideoFailedToPlay.emit("no video"); break;
  }
}

struct FlowCase {
  const char* name;
  std::vector<Ev> events;
  int paid;          // coins added by the next checker frame
  bool button;       // the coins button afterwards
  bool notice;       // the not-available notice afterwards
  std::string activeFlag;
};

void PrintTo(const FlowCase& c, std::ostream* out) { *out << c.name; }

class RewardedFlow : public ::testing::TestWithParam<FlowCase> {};

// The network fills nothing, so only the events of the case arrive.
TEST_P(RewardedFlow, EventsThenTheNextCheckerFrame) {
  const FlowCase& c = GetParam();
  RealGame g({"fill", "off"});
  g.open();
  g.frames(3);
  ASSERT_TRUE(g.active(kScreen));
  ASSERT_FALSE(g.active(kButton));
  const int before = coins();
  for (Ev ev : c.events) raise(g.game->ads().events(), ev);
  EXPECT_EQ(coins(), before) << "nothing is paid before the checker's frame";
  g.frames(1);
  EXPECT_EQ(coins(), before + c.paid);
  EXPECT_EQ(g.active(kButton), c.button);
  EXPECT_EQ(g.active(kNotice), c.notice);
  eng::SaveStore& s = g.game->store();
  EXPECT_EQ(s.getString("ActiveRewardedButton", "no"), c.activeFlag);
  EXPECT_EQ(s.getString("RewardedVideoFinished", "no"), "no");
  EXPECT_EQ(s.getString("RewardedNotShown", "no"), "no");
  g.frames(30);
  EXPECT_EQ(coins(), before + c.paid) << "paid once only";
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, RewardedFlow,
    ::testing::Values(
        FlowCase{"loaded", {Ev::Loaded}, 0, true, false, "yes"},
        FlowCase{"shown_then_closed", {Ev::Loaded, Ev::Shown, Ev::Reward, Ev::Closed}, 100, false, false, "no"},
        FlowCase{"closed_without_shown", {Ev::Loaded, Ev::Closed}, 0, false, true, "no"},
        FlowCase{"reward_without_shown_pays_nothing", {Ev::Loaded, Ev::Reward, Ev::Closed}, 0, false, true, "no"},
        FlowCase{"shown_not_yet_closed", {Ev::Loaded, Ev::Shown}, 0, true, false, "yes"},
        FlowCase{"closed_twice_pays_once", {Ev::Loaded, Ev::Shown, Ev::Closed, Ev::Closed}, 100, false, false, "no"},
        // The replacement loads before the checker's frame: the button stays
        // hidden until a later load.
        FlowCase{"replacement_loaded_before_payout", {Ev::Loaded, Ev::Shown, Ev::Closed, Ev::Loaded}, 100, false, false,
                 "no"},
        FlowCase{"replacement_loaded_before_notice", {Ev::Loaded, Ev::Closed, Ev::Loaded}, 0, false, true, "no"},
        FlowCase{"expired_leaves_the_button", {Ev::Loaded, Ev::Expired}, 0, true, false, "yes"},
        FlowCase{"failed_to_play_changes_nothing", {Ev::Loaded, Ev::FailedToPlay}, 0, true, false, "yes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RewardedFlowRun, WatchingAVideoFromTheCoinsButtonPaysOneHundred) {
  RealGame g;
  g.open();
  g.frames(3);
  EXPECT_FALSE(g.active(kButton));
  g.seconds(1.5);
  ASSERT_TRUE(g.active(kButton));
  const int before = coins();
  ASSERT_TRUE(press(g, kButton));
  g.frames(1);
  ASSERT_EQ(g.game->ads().screen().kind, eng::AdNetwork::Screen::Kind::Rewarded);
  g.seconds(5);
  ASSERT_TRUE(g.game->ads().close());
  EXPECT_EQ(coins(), before);
  g.frames(1);
  EXPECT_EQ(coins(), before + 100);
  EXPECT_EQ(g.game->store().getInt("TotalCoins", 0), 200);
}

TEST(RewardedFlowRun, TheNoticeClosesWithItsOkButton) {
  RealGame g({"rewarded", "not-shown"});
  g.open();
  g.seconds(2);
  ASSERT_TRUE(press(g, kButton));
  g.frames(2);
  EXPECT_TRUE(g.active(kNotice));
  EXPECT_FALSE(g.active(kButton));
  EXPECT_EQ(coins(), 100);
  ASSERT_TRUE(press(g, std::string(kNotice) + "/OK"));
  EXPECT_FALSE(g.active(kNotice));
}

// With the coins screen hidden the payout waits in the save; it is paid in
// the first frame a checker runs again, in this run or the next.
TEST(RewardedFlowRun, APendingPayoutWaitsForTheNextChecker) {
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "after a restart" : "same run");
    RealGame g;
    g.open();
    g.seconds(2);
    ASSERT_TRUE(press(g, kButton));
    g.find(kScreen)->setActive(false);
    g.seconds(6);
    ASSERT_TRUE(g.game->ads().close());
    g.seconds(1);
    eng::SaveStore* s = &g.game->store();
    EXPECT_EQ(s->getString("RewardedVideoFinished", "no"), "yes");
    EXPECT_EQ(coins(), 100);
    if (restart) {
      g.restart();
      s = &g.game->store();
      ASSERT_EQ(s->getString("RewardedVideoFinished", "no"), "yes");
      g.frames(1);  // the wallet's frame: "Main" is built at its end
      EXPECT_EQ(coins(), 100);
    } else {
      g.find(kScreen)->setActive(true);
    }
    g.frames(1);
    EXPECT_EQ(coins(), 200);
    g.frames(10);
    EXPECT_EQ(coins(), 200);
    EXPECT_EQ(s->getString("RewardedShown", "no"), "no");
  }
}

// The flag of an earlier run shows the button in the first checker frame,
// before anything of this run has loaded; pressing it then shows nothing.
TEST(RewardedFlowRun, AButtonFlagLeftByAnEarlierRunShowsAtOnce) {
  RealGame g({"latency", "30"});
  g.open();
  g.game->store().setString("ActiveRewardedButton", "yes");
  g.frames(2);
  ASSERT_TRUE(g.active(kButton));
  g.game->ads().clearCallLog();
  ASSERT_TRUE(press(g, kButton));
  EXPECT_TRUE(g.game->ads().calls().empty());
  EXPECT_EQ(g.game->ads().screen().kind, eng::AdNetwork::Screen::Kind::None);
}

// A run started past the boot scene has no wallet: the payout stays pending
// instead of being cleared with nothing paid.
TEST(RewardedFlowRun, WithoutAWalletThePayoutStaysPending) {
  RealGame g;
  g.options.startScene = "Main";
  g.open();
  ASSERT_EQ(game::MyCoinManager::Instance, nullptr);
  g.frames(2);
  eng::SaveStore& s = g.game->store();
  s.setString("RewardedShown", "yes");
  s.setString("RewardedVideoFinished", "yes");
  g.frames(3);
  EXPECT_EQ(s.getString("RewardedVideoFinished", "no"), "yes");
  EXPECT_FALSE(s.hasKey("TotalCoins"));
}

TEST(CoinsScreen, SurvivesReloadingMainWithOneManager) {
  RealGame g;
  g.open();
  g.seconds(2);
  game::AdsManager* first = game::AdsManager::Instance;
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 2; ++i) {
    g.game->engine().loadScene("Main");
    g.frames(3);
  }
  EXPECT_EQ(game::AdsManager::Instance, first);
  EXPECT_EQ(g.game->engine().findObjectsOfType<game::AdsManager>(true).size(), 1u);
  EXPECT_EQ(g.game->engine().findObjectsOfType<game::AdsManagerEventListener>(true).size(), 1u);
  EXPECT_EQ(g.game->ads().events().rewardedVideoClosed.subscriberCount(), 1u);
  int registrations = 0;
  for (const auto& c : g.game->ads().calls()) registrations += c.operation == "registerInterstitialUnits" ? 1 : 0;
  EXPECT_EQ(registrations, 1);
  // The button of the new coins screen still reaches the surviving manager.
  ASSERT_TRUE(g.active(kButton));
  ASSERT_TRUE(press(g, kButton));
  EXPECT_EQ(g.game->ads().screen().kind, eng::AdNetwork::Screen::Kind::Rewarded);
}

}  // namespace
