// The advert listener: what each of the twenty events does to the rewarded
// flags, the manager's loaded flags and the requests sent, and how its
// subscriptions follow enabling and disabling.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "AdsTestSupport.h"

namespace {

using adstest::AdsRig;
using Flags = std::map<std::string, std::string>;
using Loaded = std::map<std::string, bool>;

// The flags that flagsIn compares. A handler's write to a key outside this list would go unnoticed
// by the event table.
const char* const kFlagKeys[] = {"ActiveRewardedButton", "RewardedShown", "RewardedVideoFinished", "RewardedNotShown"};

// Keeps just the keys that exist, so a flag that was not written differs from one holding "no". A
// stray extra flag therefore fails the comparison as surely as a missing one.
Flags flagsIn(const eng::SaveStore& store) {
  Flags out;
  for (const char* key : kFlagKeys)
    if (store.hasKey(key)) out[key] = store.getString(key, "?");
  return out;
}

// Each of the twenty events, raised once for unit "i1" or "r1".
using Raise = std::function<void(eng::AdEvents&)>;

// One row of the table. The "after" fields hold the complete expected state, not the changes, so a
// row that expects no effect still has to list both units as loaded. An empty request list means
// that the event must send no request of that kind.
struct EventCase {
  const char* name;
  Raise raise;
  Flags before;                 // flags set before the event
  Flags after;                  // every flag present afterwards
  Loaded interstitialsAfter;    // both units start loaded
  Loaded rewardedAfter;         // both units start loaded
  std::vector<std::string> interstitialRequests;
  std::vector<std::string> rewardedRequests;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in a
// failure, in place of the raw bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

const Loaded kBothLoadedI{{"i1", true}, {"i2", true}};
const Loaded kBothLoadedR{{"r1", true}, {"r2", true}};
// The unit named in the event drops to false while its neighbour stays true, which tells clearing
// one unit from clearing the whole map.
const Loaded kI1Cleared{{"i1", false}, {"i2", true}};
const Loaded kR1Cleared{{"r1", false}, {"r2", true}};

std::vector<EventCase> eventCases() {
  // Takes a pointer to member as auto because the events do not share one type. The same "i1" also
  // goes to the banner events, where the rows expect nothing to change whatever the id.
  auto s = [](auto member) {
    return [member](eng::AdEvents& e) { (e.*member).emit("i1"); };
  };
  auto r = [](auto member) {
    return [member](eng::AdEvents& e) { (e.*member).emit("r1"); };
  };
  // Failure events carry a message instead of a unit id, so there is no unit to clear. Their rows
  // expect flags, loaded maps and requests to stay as they were.
  auto err = [](auto member) {
    return [member](eng::AdEvents& e) { (e.*member).emit("network refused"); };
  };
  using E = eng::AdEvents;
  const Flags none;
  // rewardedVideoClosed takes three rows because its result depends on RewardedShown: "yes" adds
  // RewardedVideoFinished, while "no" or a missing key adds RewardedNotShown, and RewardedShown
  // itself is left alone. interstitialLoaded uses "i3", since "i1" and "i2" already start as true
  // and would show no change.
  return {
      {"bannerLoaded", [](E& e) { e.bannerLoaded.emit(50.0f); }, none, none, kBothLoadedI, kBothLoadedR, {}, {}},
      {"bannerFailed", err(&E::bannerFailed), none, none, kBothLoadedI, kBothLoadedR, {}, {}},
      {"bannerClicked", s(&E::bannerClicked), none, none, kBothLoadedI, kBothLoadedR, {}, {}},
      {"bannerExpanded", s(&E::bannerExpanded), none, none, kBothLoadedI, kBothLoadedR, {}, {}},
      {"bannerCollapsed", s(&E::bannerCollapsed), none, none, kBothLoadedI, kBothLoadedR, {}, {}},
      {"interstitialLoaded, new unit", [](E& e) { e.interstitialLoaded.emit("i3"); }, none, none,
       {{"i1", true}, {"i2", true}, {"i3", true}}, kBothLoadedR, {}, {}},
      {"interstitialFailed", err(&E::interstitialFailed), none, none, kBothLoadedI, kBothLoadedR, {}, {}},
      {"interstitialShown", s(&E::interstitialShown), none, none, kI1Cleared, kBothLoadedR, {"i1"}, {}},
      {"interstitialClicked", s(&E::interstitialClicked), none, none, kBothLoadedI, kBothLoadedR, {}, {}},
      {"interstitialDismissed", s(&E::interstitialDismissed), none, none, kI1Cleared, kBothLoadedR, {"i1"}, {}},
      {"interstitialExpired", s(&E::interstitialExpired), none, none, kI1Cleared, kBothLoadedR, {"i1"}, {}},
      {"rewardedVideoLoaded", r(&E::rewardedVideoLoaded), none, {{"ActiveRewardedButton", "yes"}}, kBothLoadedI,
       kBothLoadedR, {}, {}},
      {"rewardedVideoFailed", err(&E::rewardedVideoFailed), none, none, kBothLoadedI, kBothLoadedR, {}, {}},
      {"rewardedVideoExpired, button stays", r(&E::rewardedVideoExpired), {{"ActiveRewardedButton", "yes"}},
       {{"ActiveRewardedButton", "yes"}}, kBothLoadedI, kR1Cleared, {}, {"r1"}},
      {"rewardedVideoShown", r(&E::rewardedVideoShown), none, {{"RewardedShown", "yes"}}, kBothLoadedI, kR1Cleared,
       {}, {"r1"}},
      {"rewardedVideoClicked", r(&E::rewardedVideoClicked), none, none, kBothLoadedI, kBothLoadedR, {}, {}},
      {"rewardedVideoFailedToPlay", err(&E::rewardedVideoFailedToPlay), none, none, kBothLoadedI, kBothLoadedR, {},
       {}},
      {"rewardedVideoReceivedReward", [](E& e) { e.rewardedVideoReceivedReward.emit({"r1", "reward", 1.0f}); }, none,
       none, kBothLoadedI, kBothLoadedR, {}, {}},
      {"rewardedVideoClosed after shown", r(&E::rewardedVideoClosed), {{"RewardedShown", "yes"}},
       {{"RewardedShown", "yes"}, {"RewardedVideoFinished", "yes"}}, kBothLoadedI, kR1Cleared, {}, {"r1"}},
      {"rewardedVideoClosed, shown flag no", r(&E::rewardedVideoClosed), {{"RewardedShown", "no"}},
       {{"RewardedShown", "no"}, {"RewardedNotShown", "yes"}}, kBothLoadedI, kR1Cleared, {}, {"r1"}},
      {"rewardedVideoClosed, nothing stored", r(&E::rewardedVideoClosed), none, {{"RewardedNotShown", "yes"}},
       kBothLoadedI, kR1Cleared, {}, {"r1"}},
      {"rewardedVideoLeavingApplication", r(&E::rewardedVideoLeavingApplication), none, none, kBothLoadedI,
       kBothLoadedR, {}, {}},
  };
}

// The fixture holds no state. Each row builds its own rig in the test body, so flags and requests
// cannot leak from one row to the next.
class ListenerEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(ListenerEvents, FlagsLoadedUnitsAndRequests) {
  const EventCase& c = GetParam();
  AdsRig rig({{"ban"}, {"i1", "i2"}, {"r1", "r2"}});
  // With fill on, a request sent by a handler could be answered by a loaded event that turns the
  // cleared flag true again. It is set before boot so that the start-up requests are covered too.
  rig.net.setFill(false);  // nothing the network does gets in the way
  rig.boot();
  game::AdsManager& m = rig.manager();
  // Boot has already made an entry for each unit, with the value false. Setting them to true makes
  // a handler that clears a unit visible.
  for (auto& [unit, loaded] : m.interstatialLoaded) loaded = true;
  for (auto& [unit, loaded] : m.rewardedLoaded) loaded = true;
  // Written after boot, so nothing done during start-up can alter the starting flags.
  for (const auto& [key, value] : c.before) rig.store.setString(key, value);
  // Boot requests an advert for each unit. Those calls must go, or they would be counted as the
  // event's own.
  rig.net.clearCallLog();

  c.raise(rig.net.events());

  EXPECT_EQ(flagsIn(rig.store), c.after);
  EXPECT_EQ(m.interstatialLoaded, c.interstitialsAfter);
  EXPECT_EQ(m.rewardedLoaded, c.rewardedAfter);
  std::vector<std::string> interstitials, rewarded;
  for (const auto& q : rig.net.interstitialRequests()) {
    interstitials.push_back(q.unit);
    EXPECT_EQ(q.keywords, "");
  }
  for (const auto& q : rig.net.rewardedRequests()) {
    rewarded.push_back(q.unit);
    // The expected request borrows its unit from the actual one, so this line checks the remaining
    // fields. The unit itself is checked by the list comparison after the loop.
    EXPECT_EQ(q, (eng::RewardedRequest{q.unit, m.mediationSettings, game::AdsManager::kRewardedKeywords, 37.7833,
                                       122.4167, "customer101"}));
  }
  EXPECT_EQ(interstitials, c.interstitialRequests);
  EXPECT_EQ(rewarded, c.rewardedRequests);
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, ListenerEvents, ::testing::ValuesIn(eventCases()), [](const auto& info) {
  std::string name;
  // GoogleTest accepts only letters, digits and underscores in these names, and they must be
  // unique. "rewardedVideoClosed, nothing stored" becomes "rewardedVideoClosed__nothing_stored".
  // The cast is needed because isalnum is undefined for negative char values.
  for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

// The subscriber count of each of the twenty events, in the listener's order.
std::vector<std::size_t> subscriberCounts(eng::AdEvents& e) {
  // Returning one vector lets a test compare the whole set at once, and the failure message gives
  // the position of an event that differs.
  return {e.bannerLoaded.subscriberCount(),
          e.bannerFailed.subscriberCount(),
          e.bannerClicked.subscriberCount(),
          e.bannerExpanded.subscriberCount(),
          e.bannerCollapsed.subscriberCount(),
          e.interstitialLoaded.subscriberCount(),
          e.interstitialFailed.subscriberCount(),
          e.interstitialShown.subscriberCount(),
          e.interstitialClicked.subscriberCount(),
          e.interstitialDismissed.subscriberCount(),
          e.interstitialExpired.subscriberCount(),
          e.rewardedVideoLoaded.subscriberCount(),
          e.rewardedVideoFailed.subscriberCount(),
          e.rewardedVideoExpired.subscriberCount(),
          e.rewardedVideoShown.subscriberCount(),
          e.rewardedVideoClicked.subscriberCount(),
          e.rewardedVideoFailedToPlay.subscriberCount(),
          e.rewardedVideoReceivedReward.subscriberCount(),
          e.rewardedVideoClosed.subscriberCount(),
          e.rewardedVideoLeavingApplication.subscriberCount()};
}

TEST(ListenerSubscriptions, DisablingAndEnablingLeavesOneSubscriptionPerHandler) {
  AdsRig rig({{}, {"i1"}, {"r1"}});
  rig.boot();
  auto* listener = rig.engine.findObjectOfType<game::AdsManagerEventListener>();
  ASSERT_NE(listener, nullptr);
  // Round brackets matter here: (20, 1) is twenty ones, whereas {20, 1} would be a list of two
  // numbers.
  const std::vector<std::size_t> ones(20, 1), zeros(20, 0);
  EXPECT_EQ(subscriberCounts(rig.net.events()), ones);
  // Several rounds expose a leak that builds up: a handler that was not removed on disabling shows
  // as 1 where 0 is expected, and as 2 after the next enabling.
  for (int round = 0; round < 3; ++round) {
    listener->setEnabled(false);
    EXPECT_EQ(subscriberCounts(rig.net.events()), zeros) << "round " << round;
    listener->setEnabled(true);
    EXPECT_EQ(subscriberCounts(rig.net.events()), ones) << "round " << round;
  }
  // The object going inactive counts as disabling too.
  listener->object().setActive(false);
  EXPECT_EQ(subscriberCounts(rig.net.events()), zeros);
  listener->object().setActive(true);

  // One handler per event: one closed event raises one flag write and one request.
  rig.store.setString("RewardedShown", "yes");
  // Drops the request for "r1" made at boot, so the count of one below belongs to the closed event
  // alone.
  rig.net.clearCallLog();
  rig.net.events().rewardedVideoClosed.emit("r1");
  EXPECT_EQ(rig.net.rewardedRequests().size(), 1u);
  EXPECT_EQ(rig.store.getString("RewardedVideoFinished", "no"), "yes");
}

TEST(ListenerSubscriptions, DestroyingTheListenerLetsGoOfEveryEvent) {
  AdsRig rig({{}, {"i1"}, {"r1"}});
  rig.boot();
  auto* listener = rig.engine.findObjectOfType<game::AdsManagerEventListener>();
  ASSERT_NE(listener, nullptr);
  rig.engine.destroy(listener);
  // Running a frame before counting keeps the check independent of whether destruction happens at
  // once or later in the frame.
  rig.frames(1);
  EXPECT_EQ(subscriberCounts(rig.net.events()), std::vector<std::size_t>(20, 0));
  // This event suits the check because a live handler writes ActiveRewardedButton without looking
  // at any other flag.
  rig.net.events().rewardedVideoLoaded.emit("r1");  // nobody listening: nothing happens
  EXPECT_FALSE(rig.store.hasKey("ActiveRewardedButton"));
}

// A copy of the listener (a copied template) subscribes on its own and
// keeps working after the original is gone.
TEST(ListenerSubscriptions, ACopySubscribesOnItsOwn) {
  AdsRig rig({{}, {"i1"}, {"r1"}});
  rig.boot();
  eng::GameObject& holder = rig.engine.create("Holder");
  holder.add<game::AdsManagerEventListener>();
  rig.frames(1);
  // The count follows the live listeners: 2 with the one from boot and the holder's, 3 with the
  // copy, 2 once the holder is destroyed, and 1 at the end.
  EXPECT_EQ(rig.net.events().rewardedVideoShown.subscriberCount(), 2u);
  eng::GameObject& copy = rig.engine.instantiate(holder);
  rig.frames(1);
  EXPECT_EQ(rig.net.events().rewardedVideoShown.subscriberCount(), 3u);
  rig.engine.destroy(&holder);
  rig.frames(1);
  EXPECT_EQ(rig.net.events().rewardedVideoShown.subscriberCount(), 2u);
  rig.engine.destroy(&copy);
  rig.frames(1);
  EXPECT_EQ(subscriberCounts(rig.net.events()), std::vector<std::size_t>(20, 1));
}

// Without a manager the listener warns, still subscribes, and its handlers
// write the flags and ask again without one.
TEST(ListenerWithoutManager, WarnsSubscribesAndStillWritesFlags) {
  // With no units in any list, boot sends no advert requests, so the requests counted at the end
  // come from the events emitted here.
  AdsRig rig({{}, {}, {}});
  rig.boot();
  // "Main" built a manager; this engine gets a listener on its own before any.
  rig.engine.destroy(&rig.manager().object());
  rig.frames(1);
  ASSERT_EQ(game::AdsManager::Instance, nullptr);
  rig.log.clear();
  rig.engine.create("Lone").add<game::AdsManagerEventListener>();
  rig.frames(1);
  EXPECT_EQ(rig.countLog("AdsManager not initialized."), 1);
  // A count of one means the lone listener is the sole subscriber, so the listener from boot must
  // have gone together with the manager's object.
  EXPECT_EQ(rig.net.events().rewardedVideoClosed.subscriberCount(), 1u);
  rig.net.events().rewardedVideoLoaded.emit("r1");
  rig.net.events().rewardedVideoShown.emit("r1");
  rig.net.events().interstitialShown.emit("i1");
  EXPECT_EQ(rig.store.getString("ActiveRewardedButton", "no"), "yes");
  EXPECT_EQ(rig.store.getString("RewardedShown", "no"), "yes");
  // rewardedVideoLoaded requests nothing, so the single request comes from rewardedVideoShown. The
  // assertion stops the test before back() could be called on an empty list.
  ASSERT_EQ(rig.net.rewardedRequests().size(), 1u);
  // The mediation settings normally come from the manager. Without one the request still goes out,
  // with the settings empty.
  EXPECT_TRUE(rig.net.rewardedRequests().back().mediationSettings.empty());
  EXPECT_EQ(rig.net.interstitialRequests().back(), (eng::InterstitialRequest{"i1", ""}));
}

}  // namespace
