// The advert manager against the advert simulator: set-up calls, the two
// rotations, "show ads", the counted play-button adverts, banners, and lists
// or stored indexes that point at no unit.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/ShowInterstitial.h"

namespace {

using adstest::AdsRig;
using adstest::RealGame;
using Strings = std::vector<std::string>;

// Shows one interstitial as the player sees it: shown, closed, and its
// replacement loaded.
void showAndClose(AdsRig& rig) {
  // The waits are part of the sequence: frames for the advert to come up before it is closed, then
  // time for the replacement to load. Without the last wait, a rotation that returns to this unit
  // could find it unloaded and show nothing.
  rig.manager().showInterstatial();
  rig.frames(2);
  rig.net.close();
  rig.seconds(2);
}

TEST(AdsManagerStart, RegistersThenRequestsWithTheFixedArguments) {
  AdsRig rig({{"ban"}, {"i1", "i2"}, {"r1", "r2"}});
  rig.boot();
  Strings ops;
  for (const auto& c : rig.net.calls()) ops.push_back(c.operation);
  // The order is part of the check. Units are registered and the rewarded service is started
  // before the first request, then one request follows per unit, in list order, interstitials
  // first.
  EXPECT_EQ(ops, (Strings{"registerBannerUnits", "registerInterstitialUnits", "registerRewardedVideoUnits",
                          "startRewardedVideoService", "requestInterstitial", "requestInterstitial",
                          "requestRewardedVideo", "requestRewardedVideo"}));
  EXPECT_EQ(rig.net.interstitialRequests(),
            (std::vector<eng::InterstitialRequest>{{"i1", ""}, {"i2", ""}}));
  const std::vector<eng::RewardedRequest> rewarded{
      {"r1", {}, game::AdsManager::kRewardedKeywords, 37.7833, 122.4167, "customer101"},
      {"r2", {}, game::AdsManager::kRewardedKeywords, 37.7833, 122.4167, "customer101"}};
  EXPECT_EQ(rig.net.rewardedRequests(), rewarded);
  // Despite the name, this holds the last valid index and not the number of units: two units give
  // 1, and an empty list gives -1.
  EXPECT_EQ(rig.manager().no_of_interstatial_ids, 1);
  EXPECT_EQ(rig.manager().no_of_rewarded_ids, 1);
  // Entries exist from start-up but stay false until a loaded event arrives, so a request alone
  // does not make a unit showable.
  EXPECT_EQ(rig.manager().interstatialLoaded, (std::map<std::string, bool>{{"i1", false}, {"i2", false}}));
  EXPECT_EQ(rig.manager().rewardedLoaded, (std::map<std::string, bool>{{"r1", false}, {"r2", false}}));
  EXPECT_EQ(rig.store.getInt("Interstatial_id", -1), 0);
}

TEST(AdsManagerStart, NoRewardedUnitsLeavesTheRewardedServiceAlone) {
  AdsRig rig({{}, {"i1"}, {}});
  rig.boot();
  EXPECT_TRUE(rig.callsTo("startRewardedVideoService").empty());
  EXPECT_FALSE(rig.net.rewardedVideoServiceStarted());
  EXPECT_EQ(rig.manager().no_of_rewarded_ids, -1);
}

TEST(AdsManagerStart, InstanceIsSetWhenTheManagerStartsAndClearedWhenItGoes) {
  {
    // The inner scope ends the rig's life before the last check, which needs the manager to be
    // gone.
    AdsRig rig({{}, {"i1"}, {"r1"}});
    // Loads the scene without running a frame, unlike boot, to catch the moment when the manager
    // exists but has not started and Instance is still null.
    rig.engine.loadSceneNow("Main");
    EXPECT_EQ(game::AdsManager::Instance, nullptr);
    rig.frames(1);
    ASSERT_NE(game::AdsManager::Instance, nullptr);
    // It left "Main" for the surviving objects.
    EXPECT_EQ(game::AdsManager::Instance->object().scene(), &rig.engine.persistentScene());
  }
  EXPECT_EQ(game::AdsManager::Instance, nullptr);
}

TEST(InterstitialRotation, ShowsTheUnitsInTurn) {
  AdsRig rig({{}, {"A", "B"}, {}});
  rig.boot();
  rig.seconds(2);
  for (int i = 0; i < 3; ++i) showAndClose(rig);
  // The stored index is the unit to try next: showing A moves it to 1, showing B wraps it to 0,
  // and showing A again leaves it at 1.
  EXPECT_EQ(rig.callsTo("showInterstitial"), (Strings{"A", "B", "A"}));
  EXPECT_EQ(rig.store.getInt("Interstatial_id", -1), 1);
}

TEST(InterstitialRotation, AUnitNotLoadedIsTriedAgainAtTheNextCall) {
  AdsRig rig({{}, {"A", "B"}, {}});
  rig.boot();
  rig.seconds(2);
  showAndClose(rig);
  // B's advert expires; its replacement takes ten seconds.
  rig.net.setLatency(10);
  ASSERT_TRUE(rig.net.expire("B"));
  rig.frames(2);
  for (int i = 0; i < 2; ++i) {
    rig.manager().showInterstatial();
    rig.frames(1);
    // The index moves on only after a show. Both calls find B unloaded, so it stays at 1 and A is
    // not shown in its place.
    EXPECT_EQ(rig.store.getInt("Interstatial_id", -1), 1) << "call " << i;
  }
  rig.seconds(10);
  rig.manager().showInterstatial();
  EXPECT_EQ(rig.callsTo("showInterstitial"), (Strings{"A", "B"}));
  // B is the last unit, so showing it wraps the index back to the first.
  EXPECT_EQ(rig.store.getInt("Interstatial_id", -1), 0);
}

TEST(InterstitialRotation, AFirstUnitThatFailedToLoadBlocksInterstitialsForTheRun) {
  AdsRig rig({{}, {"A", "B"}, {}});
  // Set before boot because the request that has to fail is the one sent during start-up. B keeps
  // its fill and loads normally.
  rig.net.setFill("A", false);
  rig.boot();
  rig.seconds(2);
  ASSERT_EQ(rig.net.unitState(eng::AdKind::Interstitial, "A"), eng::AdUnitState::Failed);
  ASSERT_TRUE(rig.manager().interstatialLoaded.at("B"));
  // The index stays at 0 while A is unloaded, so B is not reached although it is ready. The 30
  // frames between calls give a retry time to appear if there were one.
  for (int i = 0; i < 5; ++i) {
    rig.manager().showInterstatial();
    rig.frames(30);
  }
  EXPECT_TRUE(rig.callsTo("showInterstitial").empty());
  EXPECT_TRUE(rig.callsTo("requestInterstitial") == (Strings{"A", "B"})) << "no new request after a failed load";
  EXPECT_EQ(rig.store.getInt("Interstatial_id", -1), 0);
  EXPECT_EQ(rig.countLog("show ads"), 5);
}

TEST(InterstitialRotation, SaysShowAdsOnEveryCallWhateverItShows) {
  struct Case {
    const char* name;
    Strings units;
    bool fill;
  };
  // The three rows cover the ways a call can end: an advert shown, a unit not ready, and no unit
  // at all. Other tests count calls by this log line, so it has to appear once per call in each of
  // them.
  for (const Case& c : {Case{"loaded", {"A"}, true}, Case{"not loaded", {"A"}, false}, Case{"no units", {}, true}}) {
    AdsRig rig({{}, c.units, {}});
    rig.net.setFill(c.fill);
    rig.boot();
    rig.seconds(2);
    for (int i = 0; i < 3; ++i) rig.manager().showInterstatial();
    EXPECT_EQ(rig.countLog("show ads"), 3) << c.name;
  }
}

TEST(RewardedRotation, ShowsTheUnitsInTurnAndAnUnloadedOneAgain) {
  AdsRig rig({{}, {}, {"R1", "R2"}});
  rig.boot();
  rig.seconds(2);
  // Shows, closes and runs a few frames, but does not wait for a replacement to load. Callers add
  // that time themselves when the next unit needs it.
  auto watch = [&] {
    rig.manager().showRewardedVideo();
    rig.frames(2);
    rig.net.close();
    rig.frames(2);
  };
  watch();
  rig.net.setLatency(10);
  ASSERT_TRUE(rig.net.expire("R2"));
  rig.frames(2);
  watch();  // R2 is not loaded: nothing, and R2 stays next
  EXPECT_EQ(rig.store.getInt("Rewarded_id", -1), 1);
  rig.seconds(10);
  watch();
  rig.seconds(10);
  watch();
  EXPECT_EQ(rig.callsTo("showRewardedVideo"), (Strings{"R1", "R2", "R1"}));
  // The index goes 0 to 1 with R1, stays at 1 while R2 is unloaded, wraps to 0 when R2 is shown,
  // and returns to 1 with R1.
  EXPECT_EQ(rig.store.getInt("Rewarded_id", -1), 1);
  // The log line belongs to the interstitial path; rewarded videos do not write it.
  EXPECT_EQ(rig.countLog("show ads"), 0);
}

// A new run starts the interstitial rotation at the first unit whatever the
// last run stored, and carries on the rewarded rotation where it stopped.
TEST(RotationAcrossRuns, InterstitialRestartsRewardedResumes) {
  RealGame g;
  g.open();
  g.seconds(2);
  game::AdsManager::Instance->showInterstatial();
  g.frames(2);
  g.game->ads().close();
  game::AdsManager::Instance->showRewardedVideo();
  g.frames(2);
  g.game->ads().close();
  g.frames(2);
  // Both indexes must be at 1 before the restart. Were they at 0, restarting and resuming would
  // give the same result and the checks below would prove nothing.
  ASSERT_EQ(g.game->store().getInt("Interstatial_id", -1), 1);
  ASSERT_EQ(g.game->store().getInt("Rewarded_id", -1), 1);

  g.restart();
  g.frames(3);
  EXPECT_EQ(g.game->store().getInt("Interstatial_id", -1), 0);
  EXPECT_EQ(g.game->store().getInt("Rewarded_id", -1), 1);
  g.seconds(2);
  g.game->ads().clearCallLog();
  // Instance is read again here instead of being kept from before, since the restart replaces the
  // manager.
  game::AdsManager::Instance->showInterstatial();
  g.frames(2);
  g.game->ads().close();
  game::AdsManager::Instance->showRewardedVideo();
  const auto& content = g.game->content().ads;
  // The first interstitial beside the second rewarded unit shows the two rules at once. Using at()
  // makes content with too few units fail by exception.
  std::vector<eng::AdCall> expected{{"showInterstitial", {content.interstitial.at(0)}},
                                    {"showRewardedVideo", {content.rewarded.at(1)}}};
  std::vector<eng::AdCall> shows;
  // Requests made between the shows are filtered out. The prefix also matches showBanner, so a
  // banner shown in this stretch would fail the comparison.
  for (const auto& c : g.game->ads().calls())
    if (c.operation.starts_with("show")) shows.push_back(c);
  EXPECT_EQ(shows, expected);
}

// Lists that are empty or stored indexes outside them must not crash. An
// index outside the list goes back to the first unit and the call goes on
// with it; an empty list shows nothing.
TEST(RotationFaults, EmptyListsAndStoredIndexesOutsideThem) {
  struct Case {
    const char* name;
    Strings units;
    int stored;
    Strings shown;
    int storedAfter;
  };
  // For index 7 with two units, the call falls back to 0, shows A and stores 1. With a single unit
  // the step after A wraps straight back to 0. A stale index on an empty list is reset to 0 with
  // nothing shown.
  const Case cases[] = {
      {"empty list", {}, 0, {}, 0},
      {"empty list, stale index", {}, 3, {}, 0},
      {"index past the end", {"A", "B"}, 7, {"A"}, 1},
      {"index at the length", {"A", "B"}, 2, {"A"}, 1},
      {"negative index", {"A", "B"}, -1, {"A"}, 1},
      {"one unit", {"A"}, 0, {"A"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsRig rig({{}, c.units, c.units});
    rig.boot();
    rig.seconds(2);
    // The indexes are stored after boot because start-up sets Interstatial_id to 0 and would wipe
    // the value under test.
    rig.store.setInt("Interstatial_id", c.stored);
    rig.store.setInt("Rewarded_id", c.stored);
    rig.manager().showInterstatial();
    rig.manager().showRewardedVideo();
    EXPECT_EQ(rig.callsTo("showInterstitial"), c.shown);
    EXPECT_EQ(rig.callsTo("showRewardedVideo"), c.shown);
    // The fallback of 99 matches no row, so a key that had been removed could not pass for a
    // stored 0.
    EXPECT_EQ(rig.store.getInt("Interstatial_id", 99), c.storedAfter);
    EXPECT_EQ(rig.store.getInt("Rewarded_id", 99), c.storedAfter);
  }
}

TEST(RotationFaults, AnEmptyRewardedListWritesNoKey) {
  AdsRig rig({{}, {"A"}, {}});
  rig.boot();
  rig.manager().showRewardedVideo();
  // An index that is already stored gets corrected on an empty list, but one that is absent is not
  // created.
  EXPECT_FALSE(rig.store.hasKey("Rewarded_id"));
}

// The two play-button counters differ only in their defaults: the main menu
// starts at 1, the second button at 0.
TEST(PlayButtonAdverts, CountedInterstitialsAtTheirSpacing) {
  struct Case {
    const char* name;
    bool mainMenu;
    int j;
    std::vector<int> showsOnCalls;  // 1-based
  };
  // The adverts fall where the counter, read before it is raised, is a multiple of the spacing.
  // With spacing 3 the main menu reads 1, 2, 3 and shows on call 3; the second button reads 0 and
  // shows on call 1, then reads 3 on call 4. A spacing of zero or less shows nothing.
  const Case cases[] = {
      {"main menu, every third", true, 3, {3, 6, 9}},
      {"second button, every third", false, 3, {1, 4, 7}},
      {"main menu, every call", true, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"second button, every call", false, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"main menu, every second", true, 2, {2, 4, 6, 8}},
      {"second button, every second", false, 2, {1, 3, 5, 7, 9}},
      {"main menu, spacing 0", true, 0, {}},
      {"second button, negative spacing", false, -2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsRig rig({{}, {"A"}, {}});
    rig.boot();
    std::vector<int> shows;
    for (int call = 1; call <= 9; ++call) {
      // Detects a show by the log line and not by the network call, because the line appears even
      // when the unit is not loaded. The loop therefore needs no waiting for adverts.
      const int before = rig.countLog("show ads");
      if (c.mainMenu) {
        rig.manager().showAdOnMainMenuPlayButton(c.j);
      } else {
        rig.manager().showAdOnVehicleSelectionPlayButton(c.j);
      }
      if (rig.countLog("show ads") > before) shows.push_back(call);
    }
    EXPECT_EQ(shows, c.showsOnCalls);
    // Nine calls take the main menu from 1 to 10 and the second button from 0 to 9. The counter
    // keeps rising after an advert and rises for unusable spacings too.
    EXPECT_EQ(rig.store.getInt(c.mainMenu ? "play_click_count" : "play_click_count1", -1), c.mainMenu ? 10 : 9);
    EXPECT_FALSE(rig.store.hasKey(c.mainMenu ? "play_click_count1" : "play_click_count"));
  }
}

TEST(PlayButtonAdverts, ACounterAtItsLargestValueWrapsInsteadOfOverflowing) {
  AdsRig rig({{}, {"A"}, {}});
  rig.boot();
  rig.store.setInt("play_click_count", INT_MAX);
  rig.manager().showAdOnMainMenuPlayButton(3);
  // Adding one to INT_MAX as a signed int is undefined in C++, so the step must be computed in a
  // way that wraps. The result expected here is INT_MIN.
  EXPECT_EQ(rig.store.getInt("play_click_count", 0), INT_MIN);
}

TEST(Banners, EveryOperationActsOnTheChosenUnit) {
  struct Case {
    const char* name;
    Strings units;
    int bannerId;
    std::string unit;
  };
  const Case cases[] = {
      {"empty list: the empty unit id", {}, 0, ""},
      {"first unit", {"b1", "b2"}, 0, "b1"},
      {"stored index", {"b1", "b2"}, 1, "b2"},
      {"index past the end: the first unit", {"b1", "b2"}, 5, "b1"},
      {"negative index: the first unit", {"b1", "b2"}, -1, "b1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsRig rig({c.units, {}, {}});
    // Stored before boot, unlike the rotation indexes, so the row for index 1 also shows that
    // start-up leaves Banner_id alone.
    rig.store.setInt("Banner_id", c.bannerId);
    rig.boot();
    rig.net.clearCallLog();
    rig.manager().showBottomBanner();
    rig.manager().showTopBanner();
    rig.manager().hideBanner();
    rig.manager().destroyBanner();
    // Showing a banner is two calls, create and then show, and the top one reuses the unit of the
    // bottom one. Hiding is showBanner with "false", which is separate from destroying.
    const std::vector<eng::AdCall> expected{
        {"createBanner", {c.unit, "bottom-centre"}}, {"showBanner", {c.unit, "true"}},
        {"createBanner", {c.unit, "top-centre"}},    {"showBanner", {c.unit, "true"}},
        {"showBanner", {c.unit, "false"}},           {"destroyBanner", {c.unit}}};
    EXPECT_EQ(rig.net.calls(), expected);
  }
}

// An object with ShowInterstitial asks for an interstitial each time it
// becomes active; before the manager has started there is none to ask.
TEST(ShowInterstitialComponent, ShowsEachTimeItsObjectBecomesActive) {
  // The panel is added while the rig is set up and is already active at boot, so its first
  // activation comes before there is a manager. That is why the count after boot is 0.
  AdsRig rig({{}, {"A", "B"}, {}}, [](eng::Engine& e) {
    e.create("Panel").add<game::ShowInterstitial>();
  });
  rig.boot();
  EXPECT_EQ(rig.countLog("show ads"), 0);
  rig.seconds(2);
  eng::GameObject* panel = rig.engine.findPath("Panel");
  ASSERT_NE(panel, nullptr);
  for (int i = 0; i < 2; ++i) {
    // Switching the object off first is what makes the next line an activation; setting an active
    // object active again would change nothing.
    panel->setActive(false);
    panel->setActive(true);
    rig.frames(2);
    rig.net.close();
    rig.frames(2);
  }
  EXPECT_EQ(rig.countLog("show ads"), 2);
  // The two activations go through the manager's normal rotation, so the second one shows B and
  // not A again.
  EXPECT_EQ(rig.callsTo("showInterstitial"), (Strings{"A", "B"}));
}

}  // namespace
