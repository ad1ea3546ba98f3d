#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRecords.h"

namespace eng {

// Stands in for an advertising SDK: the game registers units, requests, shows
// and closes adverts through it exactly as it would through a real network,
// and gets the same events back, but every answer comes from a deterministic
// model driven by the game loop. The loop calls advance(unscaledDt) and then
// deliverEvents() once per frame; events are queued until then, so handlers
// always run on the main thread at the frame's advert step. Main thread only.
//
// Model, in short:
// - A request answers after the latency (unscaled seconds counted by
//   advance). Whether the network fills it is decided when the answer is
//   due, from the fill setting of that moment. A request for a unit that is
//   already loading keeps the pending load; one for a unit that already holds
//   an advert reports it loaded again at once. A request for an unknown unit,
//   or a rewarded request before the rewarded-video service is started, fails
//   at once (the failure event arrives at the next delivery).
// - Showing takes the advert out of its unit, which becomes empty. Showing a
//   unit that holds no loaded advert, or while another full-screen advert is
//   on screen, shows nothing: an interstitial then sends no event, a rewarded
//   video sends failed-to-play with the reason.
// - A full-screen advert stays on screen until close(). A rewarded video
//   closed after at least its length grants the reward before it closes.
// - A loaded advert expires after the expire-after time (default never) or
//   on expire(unit).
// - Banners load after the latency like other adverts, are shown as soon as
//   they are created, and have a fixed height.
//
// Times are compared to within a microsecond, so that frame steps that add
// up to a time reach it despite rounding.
class AdNetwork {
public:
  static constexpr double kDefaultLatency = 1.5;
  static constexpr double kDefaultVideoLength = 5.0;
  static constexpr float kBannerHeight = 50.0f;
  static constexpr float kRewardAmount = 1.0f;
  static constexpr const char* kRewardLabel = "reward";

  // The full-screen advert a window would draw, if any.
  struct Screen {
    enum class Kind { None, Interstitial, Rewarded };
    Kind kind = Kind::None;
    std::string unit;
    double secondsOnScreen = 0.0;
    double videoLength = 0.0;  // rewarded only
  };

  struct BannerView {
    std::string unit;
    BannerPosition position = BannerPosition::BottomCentre;
    bool shown = false;
    bool expanded = false;
    AdUnitState state = AdUnitState::Loading;  // never Empty
    float height = 0.0f;                       // set once loaded
    std::optional<double> secondsLeft;         // Loading only
    std::string error;                         // Failed only
  };

  struct UnitView {
    AdKind kind = AdKind::Interstitial;
    std::string unit;
    AdUnitState state = AdUnitState::Empty;
    // Loading: until the network answers. Loaded: until it expires, empty
    // when it never does.
    std::optional<double> secondsLeft;
    std::string error;  // Failed only
  };

  struct Settings {
    bool fill = true;
    std::map<std::string, bool> unitFill;  // overrides fill for these units
    double latency = kDefaultLatency;
    std::optional<double> expireAfter;  // empty: never
    double videoLength = kDefaultVideoLength;
    RewardedMode rewardedMode = RewardedMode::Normal;
    bool rewardedModeOnce = false;  // back to Normal after the next video
  };

  AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  AdEvents& events() { return events_; }

  // --- the calls the game makes (each one is recorded in the call log) ---
  void registerBannerUnits(const std::vector<std::string>& units);
  void registerInterstitialUnits(const std::vector<std::string>& units);
  void registerRewardedVideoUnits(const std::vector<std::string>& units);
  void startRewardedVideoService();
  void requestInterstitial(const std::string& unit, const std::string& keywords);
  void requestRewardedVideo(const std::string& unit,
                            const std::vector<MediationSetting>& mediationSettings,
                            const std::string& keywords, double latitude, double longitude,
                            const std::string& customerId);
  void showInterstitial(const std::string& unit);
  void showRewardedVideo(const std::string& unit);
  // Creating a banner for a unit that already has one replaces it.
  void createBanner(const std::string& unit, BannerPosition position);
  void showBanner(const std::string& unit, bool show);
  void destroyBanner(const std::string& unit);

  // --- the game loop ---
  // Negative or non-finite steps are ignored.
  void advance(double unscaledDt);
  // Runs the handlers of every event queued so far, in the order queued;
  // events raised by those handlers wait for the next call. Returns how many
  // events were delivered.
  std::size_t deliverEvents();
  std::size_t pendingEvents() const { return queue_.size(); }
  double now() const { return now_; }

  // --- what the player does with an advert (false when it does not apply) ---
  // The close control of the full-screen advert on screen.
  bool close();
  // A click on the full-screen advert on screen; a rewarded video then also
  // reports leaving the application.
  bool click();
  // Clicks, expands or collapses the banner of a unit while it is visible.
  bool clickBanner(const std::string& unit);
  bool expandBanner(const std::string& unit);
  bool collapseBanner(const std::string& unit);
  // Expires the loaded adverts of every unit with this id.
  bool expire(const std::string& unit);

  // --- settings ---
  // Global fill replaces every per-unit fill setting.
  void setFill(bool fill);
  void setFill(const std::string& unit, bool fill);
  // The following reject negative or non-finite values and return false.
  // Latency applies to requests made from now on; expire-after to every
  // loaded advert, counted from its load; video length to videos shown from
  // now on.
  bool setLatency(double seconds);
  bool setExpireAfter(std::optional<double> seconds);
  bool setVideoLength(double seconds);
  void setRewardedMode(RewardedMode mode, bool onceOnly = false);
  const Settings& settings() const { return settings_; }

  // --- state for drawing and for tests ---
  Screen screen() const;
  std::vector<BannerView> banners() const;  // sorted by unit
  std::vector<UnitView> units() const;      // sorted by kind, then unit
  // Empty for a unit that is not registered as that kind.
  AdUnitState unitState(AdKind kind, const std::string& unit) const;
  bool rewardedVideoServiceStarted() const { return rewardedServiceStarted_; }

  // --- call log ---
  const std::vector<AdCall>& calls() const { return calls_; }
  const std::vector<InterstitialRequest>& interstitialRequests() const { return interstitialRequests_; }
  const std::vector<RewardedRequest>& rewardedRequests() const { return rewardedRequests_; }
  void clearCallLog();

private:
  struct Unit {
    AdKind kind = AdKind::Interstitial;
    std::string id;
    AdUnitState state = AdUnitState::Empty;
    double dueAt = 0.0;     // Loading: when the network answers
    double loadedAt = 0.0;  // Loaded
    std::uint64_t order = 0;  // breaks ties between timers due together
    std::string error;
  };

  struct Banner {
    std::string unit;
    BannerPosition position = BannerPosition::BottomCentre;
    bool shown = true;
    bool expanded = false;
    AdUnitState state = AdUnitState::Loading;
    double dueAt = 0.0;
    std::uint64_t order = 0;
    std::string error;
  };

  struct OnScreen {
    Screen::Kind kind = Screen::Kind::None;
    std::string unit;
    double shownAt = 0.0;
    double videoLength = 0.0;
  };

  void log(std::string operation, std::vector<std::string> args);
  void registerUnits(AdKind kind, const std::vector<std::string>& units);
  void request(AdKind kind, const std::string& unit);
  Unit* findUnit(AdKind kind, const std::string& unit);
  const Unit* findUnit(AdKind kind, const std::string& unit) const;
  Banner* findBanner(const std::string& unit);
  bool fills(const std::string& unit) const;
  void expireUnit(Unit& unit);
  void queue(AdEvent<std::string>& event, std::string payload);

  AdEvents events_;
  Settings settings_;
  std::vector<Unit> units_;  // registration order
  std::vector<std::string> bannerUnits_;
  std::vector<Banner> banners_;  // creation order
  OnScreen onScreen_;
  bool rewardedServiceStarted_ = false;
  double now_ = 0.0;
  std::uint64_t nextOrder_ = 1;
  std::vector<std::function<void()>> queue_;
  std::vector<AdCall> calls_;
  std::vector<InterstitialRequest> interstitialRequests_;
  std::vector<RewardedRequest> rewardedRequests_;
};

}  // namespace eng
