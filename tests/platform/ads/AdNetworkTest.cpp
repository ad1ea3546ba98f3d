/*
 * Drives eng::AdNetwork on a simulated clock and compares what it delivers with exact lists of
 * events. Requests and show calls change the network's state and queue events, advance moves the
 * time on so that loads and expiries fall due, and deliverEvents runs the handlers. The fixture
 * does the last two in each frame, and its recorder turns the deliveries into text. Times are
 * checked as frame counts at the fixed step, where the default latency of 1.5 seconds makes 90
 * frames. Latency and video length are fixed when a load or a video starts, while fill and expiry
 * can still change the outcome later.
 */
#include "platform/ads/AdNetwork.h"
#include "support/FixedStep.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using eng::AdEvent;
using eng::AdKind;
using eng::AdNetwork;
using eng::AdReward;
using eng::AdUnitState;
using eng::BannerPosition;
using eng::RewardedMode;
using Events = std::vector<std::string>;

using testsupport::kDt;

// Subscribes one handler to each of the twenty events, the way the game's
// listener does, and records each delivery as "event payload".
class Recorder {
public:
  // Holds only a reference, so the events must outlive the recorder.
  explicit Recorder(eng::AdEvents& events) : events_(events) {}

  // Adds new subscriptions without looking for earlier ones: two calls with no disable between
  // them would log each delivery twice.
  void enable() {
    hook(events_.bannerLoaded, "bannerLoaded");
    hook(events_.bannerFailed, "bannerFailed");
    hook(events_.bannerClicked, "bannerClicked");
    hook(events_.bannerExpanded, "bannerExpanded");
    hook(events_.bannerCollapsed, "bannerCollapsed");
    hook(events_.interstitialLoaded, "interstitialLoaded");
    hook(events_.interstitialFailed, "interstitialFailed");
    hook(events_.interstitialShown, "interstitialShown");
    hook(events_.interstitialClicked, "interstitialClicked");
    hook(events_.interstitialDismissed, "interstitialDismissed");
    hook(events_.interstitialExpired, "interstitialExpired");
    hook(events_.rewardedVideoLoaded, "rewardedVideoLoaded");
    hook(events_.rewardedVideoFailed, "rewardedVideoFailed");
    hook(events_.rewardedVideoExpired, "rewardedVideoExpired");
    hook(events_.rewardedVideoShown, "rewardedVideoShown");
    hook(events_.rewardedVideoClicked, "rewardedVideoClicked");
    hook(events_.rewardedVideoFailedToPlay, "rewardedVideoFailedToPlay");
    hook(events_.rewardedVideoReceivedReward, "rewardedVideoReceivedReward");
    hook(events_.rewardedVideoClosed, "rewardedVideoClosed");
    hook(events_.rewardedVideoLeavingApplication, "rewardedVideoLeavingApplication");
  }

  // Each stored closure knows its own event and token, so one list can undo subscriptions to
  // events of different payload types. Clearing it keeps a later disable from using old tokens
  // again.
  void disable() {
    for (auto& unsubscribe : unsubscribers_) unsubscribe();
    unsubscribers_.clear();
  }

  // Hands over the log and leaves it empty, so each check sees only what was delivered since the
  // last take.
  Events take() { return std::exchange(log_, {}); }

private:
  static std::string text(const std::string& value) { return value; }
  // Cuts off the fraction: a height of 50.0 becomes "50".
  static std::string text(float value) { return std::to_string(static_cast<int>(value)); }
  // A reward of amount 1 with the label "reward" for unit rw-a becomes "rw-a reward 1".
  static std::string text(const AdReward& reward) {
    return reward.unit + " " + reward.label + " " + std::to_string(static_cast<int>(reward.amount));
  }

  // T follows from the event and picks the matching text overload. The handler captures this, so
  // the recorder must stay at its address while subscribed; the name is captured by value because
  // the parameter is gone by the time the handler runs.
  template <class T>
  void hook(AdEvent<T>& event, std::string name) {
    const auto token = event.subscribe([this, name](const T& value) { log_.push_back(name + " " + text(value)); });
    unsubscribers_.push_back([&event, token] { event.unsubscribe(token); });
  }

  eng::AdEvents& events_;
  std::vector<std::function<void()>> unsubscribers_;
  Events log_;
};

// Each test starts with a network of its own, its clock at zero and the recorder already
// listening. Units are not registered yet, so that tests can also check what happens without them.
class AdNetworkTest : public ::testing::Test {
protected:
  AdNetworkTest() : recorder(net.events()) { recorder.enable(); }

  // The names differ between the kinds, so calls that take a name alone, such as setFill and
  // expire, point to one unit. Without the last call, rewarded requests fail.
  void registerUnits() {
    net.registerBannerUnits({"ban-1"});
    net.registerInterstitialUnits({"int-a", "int-b"});
    net.registerRewardedVideoUnits({"rw-a", "rw-b"});
    net.startRewardedVideoService();
  }

  void requestRewarded(const std::string& unit) {
    net.requestRewardedVideo(unit, {}, "rewarded video, test network", 37.7833, 122.4167, "customer101");
  }

  // One frame of the game loop at the fixed headless step.
  void frame() {
    // Time moves before delivery, so a load that falls due in this step is delivered in the same
    // frame. The other order would add a frame to the load times expected below.
    net.advance(kDt);
    net.deliverEvents();
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }

  // Runs frames until something is delivered; returns how many frames that took.
  int framesUntilEvent(int limit = 10000) {
    // Counts from 1 and leaves the delivered batch in events for the caller. Entries still in the
    // log from before would end the wait at the first frame, so a test takes them out beforehand.
    // The result is -1 if the limit passes in silence.
    for (int i = 1; i <= limit; ++i) {
      frame();
      if (!(events = recorder.take()).empty()) return i;
    }
    return -1;
  }

  // Ninety frames are enough for the default latency only; a test that sets a longer one has to
  // wait by itself. The load events are thrown away so that the test sees just what follows.
  void loadNow() {
    frames(90);
    recorder.take();
  }

  // Declared before recorder because members are built in this order and destroyed in reverse: the
  // events exist when the recorder subscribes and are still there when it goes.
  AdNetwork net;
  Recorder recorder;
  Events events;
};

// --- loading --------------------------------------------------------------------

struct LatencyCase {
  // In seconds; set before the request, which keeps the latency it was made with.
  double latency;
  int framesBeforeRequest;
  int loadedAtFrame;  // counted from the first frame
};

// Joins the fixture with the parameter, so each case runs on a fresh network.
class AdNetworkLatency : public AdNetworkTest, public ::testing::WithParamInterface<LatencyCase> {};

TEST_P(AdNetworkLatency, RequestLoadsInTheFrameThatReachesTheLatency) {
  const LatencyCase c = GetParam();
  registerUnits();
  ASSERT_TRUE(net.setLatency(c.latency));
  frames(c.framesBeforeRequest);
  net.requestInterstitial("int-a", "");
  requestRewarded("rw-a");
  EXPECT_EQ(net.unitState(AdKind::Interstitial, "int-a"), AdUnitState::Loading);

  // For the case of 0.1 seconds requested after 7 frames, the wait is 6 frames and the event
  // arrives in frame 13. The counts are exact, so rounding in the summed steps may not cost an
  // extra frame.
  const int waited = framesUntilEvent();
  EXPECT_EQ(c.framesBeforeRequest + waited, c.loadedAtFrame);
  EXPECT_EQ(events, (Events{"interstitialLoaded int-a", "rewardedVideoLoaded rw-a"}));
  EXPECT_EQ(net.unitState(AdKind::Interstitial, "int-a"), AdUnitState::Loaded);
  EXPECT_EQ(net.unitState(AdKind::Rewarded, "rw-a"), AdUnitState::Loaded);
}

// The last two cases mark the lower edge. A latency of one step loads in the first frame, and a
// latency of zero still needs an advance, so a request made after 3 frames is answered in frame 4.
INSTANTIATE_TEST_SUITE_P(Frames, AdNetworkLatency,
                         ::testing::Values(LatencyCase{AdNetwork::kDefaultLatency, 0, 90},
                                           LatencyCase{0.5, 0, 30}, LatencyCase{1.5, 10, 100},
                                           LatencyCase{0.1, 7, 13}, LatencyCase{kDt, 0, 1},
                                           LatencyCase{0.0, 3, 4}));

TEST_F(AdNetworkTest, EventsWaitForDeliveryAndHandlersRunInQueueOrder) {
  registerUnits();
  // Requested against the order of registration, so the result shows that loads due at the same
  // moment come in the order of their requests.
  net.requestInterstitial("int-b", "");
  net.requestInterstitial("int-a", "");
  net.advance(1.5);
  // Advancing only queues the two loads; no handler runs before deliverEvents.
  EXPECT_TRUE(recorder.take().empty());
  EXPECT_EQ(net.pendingEvents(), 2u);

  // A handler's own calls raise events that wait for the next delivery.
  net.events().interstitialLoaded.subscribe([&](const std::string&) { net.requestInterstitial("nope", ""); });
  // The result counts the two loads alone. The failures that the handler raises, one for each
  // load, are left pending for the next call, so a handler that keeps making requests cannot hold
  // up a delivery for ever.
  EXPECT_EQ(net.deliverEvents(), 2u);
  EXPECT_EQ(recorder.take(), (Events{"interstitialLoaded int-b", "interstitialLoaded int-a"}));
  EXPECT_EQ(net.pendingEvents(), 2u);
  net.deliverEvents();
  EXPECT_EQ(recorder.take(), (Events{"interstitialFailed interstitial unit 'nope' is not registered",
                                     "interstitialFailed interstitial unit 'nope' is not registered"}));
}

TEST_F(AdNetworkTest, RequestWhileLoadingKeepsThePendingLoadAndWhileLoadedReportsItAgain) {
  registerUnits();
  net.requestInterstitial("int-a", "");
  frames(45);
  net.requestInterstitial("int-a", "");
  // The repeated request does not restart the wait: 45 of the 90 frames had passed, so 45 remain,
  // and a single event answers both requests.
  EXPECT_EQ(framesUntilEvent(), 45);
  EXPECT_EQ(events, (Events{"interstitialLoaded int-a"}));

  net.requestInterstitial("int-a", "");
  // A loaded unit answers in the next frame, with no new latency. The 200 silent frames that
  // follow show that no second load was started.
  EXPECT_EQ(framesUntilEvent(), 1);
  EXPECT_EQ(events, (Events{"interstitialLoaded int-a"}));
  frames(200);
  EXPECT_TRUE(recorder.take().empty());
}

TEST_F(AdNetworkTest, UnknownUnitsAndAnUnstartedRewardedServiceFailAtTheNextDelivery) {
  net.registerInterstitialUnits({"int-a"});
  net.registerRewardedVideoUnits({"rw-a"});
  // This unit is registered, so its failure comes from the service not being started. The
  // interstitial request after it fails although the name exists, because each kind looks only
  // among its own units. Neither failure waits for the latency: they are delivered without any
  // advance.
  requestRewarded("rw-a");
  net.requestInterstitial("rw-a", "");
  net.deliverEvents();
  EXPECT_EQ(recorder.take(), (Events{"rewardedVideoFailed rewarded video service is not started",
                                     "interstitialFailed interstitial unit 'rw-a' is not registered"}));

  net.startRewardedVideoService();
  requestRewarded("int-a");
  net.deliverEvents();
  EXPECT_EQ(recorder.take(), (Events{"rewardedVideoFailed rewarded unit 'int-a' is not registered"}));
}

TEST_F(AdNetworkTest, BadTimeStepsAreIgnored) {
  registerUnits();
  net.requestInterstitial("int-a", "");
  net.advance(-5.0);
  net.advance(std::numeric_limits<double>::quiet_NaN());
  net.advance(std::numeric_limits<double>::infinity());
  // The clock has not moved, so the load still takes its full 90 frames. A NaN or an infinity
  // added to the time would remain in it through the later steps.
  EXPECT_EQ(net.now(), 0.0);
  EXPECT_EQ(framesUntilEvent(), 90);
}

// --- fill -----------------------------------------------------------------------

TEST_F(AdNetworkTest, FillOffEverywhereFailsEveryRequestAfterTheLatency) {
  registerUnits();
  net.setFill(false);
  net.requestInterstitial("int-a", "");
  requestRewarded("rw-a");
  EXPECT_EQ(framesUntilEvent(), 90);
  EXPECT_EQ(events, (Events{"interstitialFailed no fill for interstitial unit 'int-a'",
                            "rewardedVideoFailed no fill for rewarded unit 'rw-a'"}));
  EXPECT_EQ(net.unitState(AdKind::Interstitial, "int-a"), AdUnitState::Failed);

  // A failed unit can be requested again, and the new request waits the whole latency.
  net.setFill(true);
  net.requestInterstitial("int-a", "");
  EXPECT_EQ(framesUntilEvent(), 90);
  EXPECT_EQ(events, (Events{"interstitialLoaded int-a"}));
}

TEST_F(AdNetworkTest, FillPerUnitOverridesTheGlobalSettingUntilTheNextGlobalOne) {
  registerUnits();
  net.setFill("int-a", false);
  net.requestInterstitial("int-a", "");
  net.requestInterstitial("int-b", "");
  framesUntilEvent();
  EXPECT_EQ(events, (Events{"interstitialFailed no fill for interstitial unit 'int-a'", "interstitialLoaded int-b"}));

  net.setFill(false);
  // Must follow the global call, which would otherwise wipe out this exception.
  net.setFill("rw-b", true);
  requestRewarded("rw-a");
  requestRewarded("rw-b");
  framesUntilEvent();
  EXPECT_EQ(events, (Events{"rewardedVideoFailed no fill for rewarded unit 'rw-a'", "rewardedVideoLoaded rw-b"}));

  // A global setting clears the per-unit ones.
  net.setFill(true);
  // This unit was switched off by name at the start of the test, so its loading now shows that the
  // exception is gone.
  net.requestInterstitial("int-a", "");
  framesUntilEvent();
  EXPECT_EQ(events, (Events{"interstitialLoaded int-a"}));
}

TEST_F(AdNetworkTest, FillIsDecidedWhenTheAnswerIsDue) {
  registerUnits();
  net.requestInterstitial("int-a", "");
  frames(89);
  // Switched off one frame before the answer is due: the request was made with fill on, yet frame
  // 90 brings a failure.
  net.setFill("int-a", false);
  EXPECT_EQ(framesUntilEvent(), 1);
  EXPECT_EQ(events, (Events{"interstitialFailed no fill for interstitial unit 'int-a'"}));
}

// --- interstitials ------------------------------------------------------------------

TEST_F(AdNetworkTest, InterstitialStaysOnScreenUntilClosedThenIsDismissed) {
  registerUnits();
  net.requestInterstitial("int-a", "");
  loadNow();

  net.showInterstitial("int-a");
  // The show call only queues its event, which arrives with the next frame. Showing uses up the
  // loaded advert, so the unit is Empty while its advert is still on screen.
  EXPECT_TRUE(recorder.take().empty());
  frame();
  EXPECT_EQ(recorder.take(), (Events{"interstitialShown int-a"}));
  EXPECT_EQ(net.unitState(AdKind::Interstitial, "int-a"), AdUnitState::Empty);

  // Together with the frame above this makes 600 frames, or 10 seconds; an interstitial does not
  // end by itself.
  frames(599);
  const AdNetwork::Screen screen = net.screen();
  EXPECT_EQ(screen.kind, AdNetwork::Screen::Kind::Interstitial);
  EXPECT_EQ(screen.unit, "int-a");
  EXPECT_NEAR(screen.secondsOnScreen, 10.0, 1e-9);
  EXPECT_TRUE(recorder.take().empty());

  ASSERT_TRUE(net.click());
  EXPECT_TRUE(net.close());
  frame();
  EXPECT_EQ(recorder.take(), (Events{"interstitialClicked int-a", "interstitialDismissed int-a"}));
  EXPECT_EQ(net.screen().kind, AdNetwork::Screen::Kind::None);
  // With the screen empty there is nothing to close, and the call reports false.
  EXPECT_FALSE(net.close());
}

TEST_F(AdNetworkTest, ShowingAnUnloadedUnitOrOverAnotherAdvertShowsNothing) {
  registerUnits();
  // An interstitial that cannot be shown raises no event, unlike a rewarded video, which reports
  // that it failed to play.
  net.showInterstitial("int-a");
  net.showInterstitial("unknown");
  frame();
  EXPECT_TRUE(recorder.take().empty());
  EXPECT_EQ(net.screen().kind, AdNetwork::Screen::Kind::None);

  net.requestInterstitial("int-a", "");
  net.requestInterstitial("int-b", "");
  requestRewarded("rw-a");
  loadNow();
  // The first call takes the screen and the other two are turned away, int-b in silence and rw-a
  // with an event. Both keep their loaded adverts, so they can be shown later without a new
  // request.
  net.showInterstitial("int-a");
  net.showInterstitial("int-b");
  net.showRewardedVideo("rw-a");
  frame();
  EXPECT_EQ(recorder.take(),
            (Events{"interstitialShown int-a", "rewardedVideoFailedToPlay another advert is on screen"}));
  EXPECT_EQ(net.screen().unit, "int-a");
  EXPECT_EQ(net.unitState(AdKind::Interstitial, "int-b"), AdUnitState::Loaded);
  EXPECT_EQ(net.unitState(AdKind::Rewarded, "rw-a"), AdUnitState::Loaded);
}

// --- rewarded videos ----------------------------------------------------------------

struct RewardedCase {
  const char* name;
  RewardedMode mode;
  // Frames run between the show call and the close; 0 closes before any time has passed.
  int framesOnScreen;
  // False for the modes that put nothing on screen, where close has nothing to end and returns
  // false.
  bool stillOnScreen;
  Events expected;
};

class AdNetworkRewarded : public AdNetworkTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(AdNetworkRewarded, ShowThenCloseSendsTheEventsOfTheMode) {
  const RewardedCase& c = GetParam();
  registerUnits();
  requestRewarded("rw-a");
  loadNow();
  // Set after the load, because the mode acts on the show call and not on the request.
  net.setRewardedMode(c.mode);

  net.showRewardedVideo("rw-a");
  frames(c.framesOnScreen);
  EXPECT_EQ(net.screen().kind == AdNetwork::Screen::Kind::Rewarded, c.stillOnScreen);
  EXPECT_EQ(net.close(), c.stillOnScreen);
  frame();
  EXPECT_EQ(recorder.take(), c.expected);
  EXPECT_EQ(net.screen().kind, AdNetwork::Screen::Kind::None);
  // The loaded advert is used up in each of these modes, even when no video appeared.
  EXPECT_EQ(net.unitState(AdKind::Rewarded, "rw-a"), AdUnitState::Empty);
}

// A video lasts 5 seconds by default, which is 300 frames. Closing after 300 or 900 frames brings
// one reward, closing after 299 brings none. A video that has run its length stays on screen until
// it is closed, as the 900 frames show.
INSTANTIATE_TEST_SUITE_P(
    Modes, AdNetworkRewarded,
    ::testing::Values(
        RewardedCase{"WatchedToTheEnd", RewardedMode::Normal, 300, true,
                     {"rewardedVideoShown rw-a", "rewardedVideoReceivedReward rw-a reward 1",
                      "rewardedVideoClosed rw-a"}},
        RewardedCase{"WatchedLongerThanItsLength", RewardedMode::Normal, 900, true,
                     {"rewardedVideoShown rw-a", "rewardedVideoReceivedReward rw-a reward 1",
                      "rewardedVideoClosed rw-a"}},
        RewardedCase{"ClosedOneFrameEarly", RewardedMode::Normal, 299, true,
                     {"rewardedVideoShown rw-a", "rewardedVideoClosed rw-a"}},
        RewardedCase{"ClosedAtOnce", RewardedMode::Normal, 0, true,
                     {"rewardedVideoShown rw-a", "rewardedVideoClosed rw-a"}},
        RewardedCase{"NotShown", RewardedMode::NotShown, 10, false, {"rewardedVideoClosed rw-a"}},
        RewardedCase{"FailsToPlay", RewardedMode::Fail, 10, false,
                     {"rewardedVideoFailedToPlay rewarded video of unit 'rw-a' failed to play"}}),
    [](const ::testing::TestParamInfo<RewardedCase>& info) { return std::string(info.param.name); });

TEST_F(AdNetworkTest, RewardedModeOnceAppliesToTheNextVideoOnly) {
  registerUnits();
  for (const RewardedMode mode : {RewardedMode::NotShown, RewardedMode::Fail}) {
    SCOPED_TRACE(static_cast<int>(mode));
    net.setRewardedMode(mode, /*onceOnly=*/true);
    std::vector<Events> videos;
    for (int video = 0; video < 2; ++video) {
      requestRewarded("rw-a");
      loadNow();
      net.showRewardedVideo("rw-a");
      // Ends the second video at once, hence no reward in its events. For the first one nothing is
      // on screen, so the call changes nothing and a single event is left.
      net.close();
      frame();
      videos.push_back(recorder.take());
    }
    ASSERT_EQ(videos[0].size(), 1u);
    EXPECT_NE(videos[0][0], "rewardedVideoShown rw-a");
    EXPECT_EQ(videos[1], (Events{"rewardedVideoShown rw-a", "rewardedVideoClosed rw-a"}));
    // Using the mode once puts the setting back to Normal, so the next round of the loop starts
    // from the same state.
    EXPECT_EQ(net.settings().rewardedMode, RewardedMode::Normal);
  }
}

TEST_F(AdNetworkTest, RewardedModeWithoutOnceAppliesToEveryVideo) {
  registerUnits();
  net.setRewardedMode(RewardedMode::NotShown);
  for (int video = 0; video < 3; ++video) {
    // Each show uses up the load, so each video needs a request of its own.
    requestRewarded("rw-a");
    loadNow();
    net.showRewardedVideo("rw-a");
    frame();
    EXPECT_EQ(recorder.take(), (Events{"rewardedVideoClosed rw-a"}));
  }
}

TEST_F(AdNetworkTest, VideoLengthIsTakenWhenTheVideoStarts) {
  registerUnits();
  requestRewarded("rw-a");
  requestRewarded("rw-b");
  loadNow();
  ASSERT_TRUE(net.setVideoLength(2));
  net.showRewardedVideo("rw-a");
  // Comes after the start, so the running video keeps its 2 seconds and 120 frames are enough for
  // the reward. With the new length it would need 3600.
  ASSERT_TRUE(net.setVideoLength(60));
  EXPECT_EQ(net.screen().videoLength, 2.0);
  frames(120);
  ASSERT_TRUE(net.click());
  // The reward is queued here and not when the 2 seconds are reached: it follows the click events,
  // which were raised after the full length had run.
  net.close();
  frame();
  EXPECT_EQ(recorder.take(), (Events{"rewardedVideoShown rw-a", "rewardedVideoClicked rw-a",
                                     "rewardedVideoLeavingApplication rw-a",
                                     "rewardedVideoReceivedReward rw-a reward 1", "rewardedVideoClosed rw-a"}));
}

TEST_F(AdNetworkTest, ShowingAnUnloadedRewardedVideoReportsFailedToPlay) {
  registerUnits();
  requestRewarded("rw-a");
  // No frame has passed since the request, so the advert is still loading. The failed show does
  // not cancel that load.
  net.showRewardedVideo("rw-a");
  frame();
  EXPECT_EQ(recorder.take(), (Events{"rewardedVideoFailedToPlay no rewarded video is loaded for unit 'rw-a'"}));
  EXPECT_EQ(net.screen().kind, AdNetwork::Screen::Kind::None);
  EXPECT_EQ(net.unitState(AdKind::Rewarded, "rw-a"), AdUnitState::Loading);
}

// --- expiry ---------------------------------------------------------------------

TEST_F(AdNetworkTest, LoadedAdvertExpiresAfterTheSetTime) {
  registerUnits();
  ASSERT_TRUE(net.setExpireAfter(2.0));
  requestRewarded("rw-a");
  EXPECT_EQ(framesUntilEvent(), 90);
  // Expiry counts from the moment of loading and not from the request: 2 seconds are 120 frames
  // after the load in frame 90.
  EXPECT_EQ(framesUntilEvent(), 120);
  EXPECT_EQ(events, (Events{"rewardedVideoExpired rw-a"}));
  EXPECT_EQ(net.unitState(AdKind::Rewarded, "rw-a"), AdUnitState::Empty);

  // The replacement loads and expires on the same schedule.
  requestRewarded("rw-a");
  EXPECT_EQ(framesUntilEvent(), 90);
  EXPECT_EQ(framesUntilEvent(), 120);
}

TEST_F(AdNetworkTest, ByDefaultAdvertsNeverExpire) {
  registerUnits();
  net.requestInterstitial("int-a", "");
  net.advance(1e6);
  net.deliverEvents();
  // The first step loads the advert; this one gives it another million seconds in which to expire.
  net.advance(1e6);
  net.deliverEvents();
  EXPECT_EQ(recorder.take(), (Events{"interstitialLoaded int-a"}));
  EXPECT_EQ(net.unitState(AdKind::Interstitial, "int-a"), AdUnitState::Loaded);
}

TEST_F(AdNetworkTest, LongStepLoadsAndExpiresInTimeOrder) {
  registerUnits();
  net.setExpireAfter(2.0);
  net.requestInterstitial("int-a", "");
  // Changed between the two requests: int-a keeps the 1.5 seconds it was made with, and only rw-a
  // waits 3.
  net.setLatency(3.0);
  requestRewarded("rw-a");
  // int-a: loads at 1.5, expires at 3.5; rw-a: loads at 3, expires at 5.
  net.advance(4.0);
  net.deliverEvents();
  EXPECT_EQ(recorder.take(), (Events{"interstitialLoaded int-a", "rewardedVideoLoaded rw-a",
                                     "interstitialExpired int-a"}));
  EXPECT_EQ(net.unitState(AdKind::Rewarded, "rw-a"), AdUnitState::Loaded);
  // Index 2 is rw-a, listed after the two interstitial units. It expires at 5 and the clock stands
  // at 4, which leaves 1 second.
  EXPECT_NEAR(net.units()[2].secondsLeft.value(), 1.0, 1e-9);
}

TEST_F(AdNetworkTest, ShorteningExpiryAppliesToAdvertsAlreadyLoaded) {
  registerUnits();
  net.requestInterstitial("int-a", "");
  loadNow();
  frames(300);
  // The advert has been loaded for 300 frames, or 5 seconds, so the new limit of 1 second is
  // already past and the next frame expires it.
  ASSERT_TRUE(net.setExpireAfter(1.0));
  EXPECT_EQ(framesUntilEvent(), 1);
  EXPECT_EQ(events, (Events{"interstitialExpired int-a"}));
}

TEST_F(AdNetworkTest, ExpireOnCommandExpiresTheLoadedAdvertOfTheUnit) {
  registerUnits();
  net.requestInterstitial("int-a", "");
  requestRewarded("rw-a");
  loadNow();
  EXPECT_TRUE(net.expire("int-a"));
  frame();
  EXPECT_EQ(recorder.take(), (Events{"interstitialExpired int-a"}));
  EXPECT_EQ(net.unitState(AdKind::Interstitial, "int-a"), AdUnitState::Empty);
  EXPECT_EQ(net.unitState(AdKind::Rewarded, "rw-a"), AdUnitState::Loaded);

  // The unit is Empty now, and expire reports false when it finds no loaded advert.
  EXPECT_FALSE(net.expire("int-a"));
}

// --- subscriptions through the network ----------------------------------------------

TEST_F(AdNetworkTest, ListenerEnabledAgainReceivesEachEventOnce) {
  registerUnits();
  // The fixture has already enabled the recorder once, so by the request below it has been enabled
  // and disabled twice. A subscription left over from either round would show up as a doubled
  // event at the end.
  recorder.disable();
  recorder.enable();
  recorder.disable();
  net.requestInterstitial("int-a", "");
  loadNow();
  EXPECT_TRUE(recorder.take().empty());

  recorder.enable();
  net.showInterstitial("int-a");
  net.close();
  frame();
  EXPECT_EQ(recorder.take(), (Events{"interstitialShown int-a", "interstitialDismissed int-a"}));
}

TEST_F(AdNetworkTest, HandlerUnsubscribingDuringDeliveryMissesTheRestOfTheBatch) {
  registerUnits();
  Events seen;
  // Declared before the handlers because the first lambda needs both tokens, and the second is
  // assigned only after that lambda has been made.
  AdEvent<std::string>::Token loaded = 0;
  AdEvent<std::string>::Token dismissed = 0;
  loaded = net.events().interstitialLoaded.subscribe([&](const std::string& unit) {
    seen.push_back("loaded " + unit);
    net.events().interstitialLoaded.unsubscribe(loaded);
    net.events().interstitialDismissed.unsubscribe(dismissed);
  });
  dismissed = net.events().interstitialDismissed.subscribe([&](const std::string& unit) {
    seen.push_back("dismissed " + unit);
  });
  net.requestInterstitial("int-a", "");
  net.requestInterstitial("int-b", "");
  // Both loads fall due in frame 90 and are delivered in one batch. The handler removes itself on
  // int-a, so int-b passes it by, and the dismissal later on finds no handler either.
  frames(90);
  net.showInterstitial("int-a");
  net.close();
  frame();
  EXPECT_EQ(seen, (Events{"loaded int-a"}));
}

// --- banners --------------------------------------------------------------------

TEST_F(AdNetworkTest, BannerLifecycle) {
  registerUnits();
  net.createBanner("ban-1", BannerPosition::BottomCentre);
  ASSERT_EQ(net.banners().size(), 1u);
  EXPECT_EQ(net.banners()[0].state, AdUnitState::Loading);
  EXPECT_EQ(framesUntilEvent(), 90);
  // The payload of this event is the banner's height and not its unit, unlike the other banner
  // events checked here.
  EXPECT_EQ(events, (Events{"bannerLoaded 50"}));

  // A copy of the view, which later calls do not update; the checks after a change therefore ask
  // for banners() again.
  AdNetwork::BannerView banner = net.banners()[0];
  EXPECT_EQ(banner.unit, "ban-1");
  EXPECT_EQ(banner.position, BannerPosition::BottomCentre);
  EXPECT_TRUE(banner.shown);
  EXPECT_EQ(banner.state, AdUnitState::Loaded);
  EXPECT_EQ(banner.height, AdNetwork::kBannerHeight);

  net.showBanner("ban-1", false);
  EXPECT_FALSE(net.banners()[0].shown);
  // A hidden banner cannot be clicked: the call reports false and queues nothing, so the list
  // below holds a single click.
  EXPECT_FALSE(net.clickBanner("ban-1"));
  net.showBanner("ban-1", true);
  EXPECT_TRUE(net.clickBanner("ban-1"));
  EXPECT_TRUE(net.expandBanner("ban-1"));
  // Expanding and collapsing succeed only when they change something, so the repeated calls return
  // false and add no events.
  EXPECT_FALSE(net.expandBanner("ban-1"));
  EXPECT_TRUE(net.collapseBanner("ban-1"));
  EXPECT_FALSE(net.collapseBanner("ban-1"));
  frame();
  EXPECT_EQ(recorder.take(), (Events{"bannerClicked ban-1", "bannerExpanded ban-1", "bannerCollapsed ban-1"}));

  // Creating again replaces the banner, which loads anew at its new place.
  net.createBanner("ban-1", BannerPosition::TopCentre);
  banner = net.banners()[0];
  EXPECT_EQ(net.banners().size(), 1u);
  EXPECT_EQ(banner.position, BannerPosition::TopCentre);
  EXPECT_EQ(banner.state, AdUnitState::Loading);
  // Also takes the bannerLoaded event out of the log, which the check for silence at the end
  // depends on.
  EXPECT_EQ(framesUntilEvent(), 90);

  net.destroyBanner("ban-1");
  EXPECT_TRUE(net.banners().empty());
  // Calls for a banner that no longer exists do nothing: they raise no event and do not bring it
  // back.
  net.showBanner("ban-1", true);
  net.destroyBanner("ban-1");
  frames(100);
  EXPECT_TRUE(recorder.take().empty());
  EXPECT_TRUE(net.banners().empty());
}

TEST_F(AdNetworkTest, BannerFailures) {
  registerUnits();
  // A name that is not registered fails at the next delivery, without the latency, and leaves no
  // banner behind. A registered unit without fill, below, fails after 90 frames and stays in the
  // list as Failed.
  net.createBanner("", BannerPosition::TopCentre);
  frame();
  EXPECT_EQ(recorder.take(), (Events{"bannerFailed banner unit '' is not registered"}));
  EXPECT_TRUE(net.banners().empty());

  net.setFill("ban-1", false);
  net.createBanner("ban-1", BannerPosition::TopCentre);
  EXPECT_EQ(framesUntilEvent(), 90);
  EXPECT_EQ(events, (Events{"bannerFailed no fill for banner unit 'ban-1'"}));
  EXPECT_EQ(net.banners()[0].state, AdUnitState::Failed);
  EXPECT_FALSE(net.clickBanner("ban-1"));
}

// --- call log -------------------------------------------------------------------

TEST_F(AdNetworkTest, CallLogKeepsEveryCallWithItsArguments) {
  registerUnits();
  net.requestInterstitial("int-a", "");
  requestRewarded("rw-a");
  net.createBanner("ban-1", BannerPosition::BottomCentre);
  net.showBanner("ban-1", false);
  // No frame has run, so neither unit is loaded, yet both show calls appear in the log: it records
  // what was called and not whether it worked.
  net.showInterstitial("int-a");
  net.showRewardedVideo("rw-a");
  net.destroyBanner("ban-1");

  // The first four entries come from registerUnits. Arguments are kept as text: the mediation
  // settings as a count, the position by its name and the coordinates as decimals.
  const std::vector<eng::AdCall> expected = {
      {"registerBannerUnits", {"ban-1"}},
      {"registerInterstitialUnits", {"int-a", "int-b"}},
      {"registerRewardedVideoUnits", {"rw-a", "rw-b"}},
      {"startRewardedVideoService", {}},
      {"requestInterstitial", {"int-a", ""}},
      {"requestRewardedVideo",
       {"rw-a", "0 mediation settings", "rewarded video, test network", "37.7833", "122.4167", "customer101"}},
      {"createBanner", {"ban-1", "bottom-centre"}},
      {"showBanner", {"ban-1", "false"}},
      {"showInterstitial", {"int-a"}},
      {"showRewardedVideo", {"rw-a"}},
      {"destroyBanner", {"ban-1"}},
  };
  EXPECT_EQ(net.calls(), expected);
  // Requests are also kept as typed records, where the coordinates can be compared as numbers.
  EXPECT_EQ(net.interstitialRequests(), (std::vector<eng::InterstitialRequest>{{"int-a", ""}}));
  ASSERT_EQ(net.rewardedRequests().size(), 1u);
  EXPECT_EQ(net.rewardedRequests().back(),
            (eng::RewardedRequest{"rw-a", {}, "rewarded video, test network", 37.7833, 122.4167, "customer101"}));

  // Empties the rewarded request records along with the calls.
  net.clearCallLog();
  EXPECT_TRUE(net.calls().empty());
  EXPECT_TRUE(net.rewardedRequests().empty());
}

}  // namespace
