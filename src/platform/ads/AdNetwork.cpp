// The advert network simulator.
//
// Sections:
//   helpers           number formatting
//   game calls        registration, requests, shows, banners
//   game loop         advance (timers) and deliverEvents (the event queue)
//   player actions    close, click, banner clicks, expiry on command
//   settings          setters
//   state             views for drawing and tests
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace eng {

namespace {

// Frame steps that add up to a time are taken to reach it.
constexpr double kEpsilon = 1e-6;

// --- helpers -----------------------------------------------------------------

std::string number(double value) {
  // std::to_chars without a precision writes the shortest text that reads back as the same double,
  // so 1.5 becomes "1.5". It writes no terminating zero, which is why the string is built from the
  // start of the buffer up to result.ptr.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string quoted(const std::string& unit) { return "'" + unit + "'"; }

// NaN, infinities and negative values are rejected, while zero passes. A NaN reaching the clock or
// a due time would make every later comparison false, so advance and the setters for times check
// here first.
bool validSeconds(double value) { return std::isfinite(value) && value >= 0.0; }

}  // namespace

AdNetwork::AdNetwork() = default;

// --- game calls ---------------------------------------------------------------

void AdNetwork::log(std::string operation, std::vector<std::string> args) {
  calls_.push_back(AdCall{std::move(operation), std::move(args)});
}

// Clears only the records. Timers, loaded adverts and events still waiting in queue_ are
// untouched, so answers to earlier requests arrive as before.
void AdNetwork::clearCallLog() {
  calls_.clear();
  interstitialRequests_.clear();
  rewardedRequests_.clear();
}

void AdNetwork::registerUnits(AdKind kind, const std::vector<std::string>& units) {
  for (const std::string& id : units) {
    // Registering an id again leaves the existing unit with its state and timer. The lookup
    // includes the kind, so one id may stand once as interstitial and once as rewarded, as two
    // independent units.
    if (findUnit(kind, id) != nullptr) continue;
    Unit unit;
    unit.kind = kind;
    unit.id = id;
    // Growing units_ can move its elements, so a Unit pointer from findUnit must not be kept
    // across a registration.
    units_.push_back(std::move(unit));
  }
}

void AdNetwork::registerBannerUnits(const std::vector<std::string>& units) {
  log("registerBannerUnits", units);
  for (const std::string& id : units) {
    if (std::find(bannerUnits_.begin(), bannerUnits_.end(), id) == bannerUnits_.end()) {
      bannerUnits_.push_back(id);
    }
  }
}

void AdNetwork::registerInterstitialUnits(const std::vector<std::string>& units) {
  log("registerInterstitialUnits", units);
  registerUnits(AdKind::Interstitial, units);
}

void AdNetwork::registerRewardedVideoUnits(const std::vector<std::string>& units) {
  log("registerRewardedVideoUnits", units);
  registerUnits(AdKind::Rewarded, units);
}

void AdNetwork::startRewardedVideoService() {
  log("startRewardedVideoService", {});
  rewardedServiceStarted_ = true;
}

void AdNetwork::requestInterstitial(const std::string& unit, const std::string& keywords) {
  log("requestInterstitial", {unit, keywords});
  // Recorded before anything is checked, so a request for an unregistered unit appears here too.
  interstitialRequests_.push_back(InterstitialRequest{unit, keywords});
  request(AdKind::Interstitial, unit);
}

void AdNetwork::requestRewardedVideo(const std::string& unit,
                                     const std::vector<MediationSetting>& mediationSettings,
                                     const std::string& keywords, double latitude, double longitude,
                                     const std::string& customerId) {
  log("requestRewardedVideo", {unit, std::to_string(mediationSettings.size()) + " mediation settings",
                               keywords, number(latitude), number(longitude), customerId});
  rewardedRequests_.push_back(
      RewardedRequest{unit, mediationSettings, keywords, latitude, longitude, customerId});
  // This test comes before the unit lookup, so an unregistered unit requested too early gets the
  // service message. The unit's state is not changed and the request is not retried once the
  // service starts.
  if (!rewardedServiceStarted_) {
    queue(events_.rewardedVideoFailed, "rewarded video service is not started");
    return;
  }
  request(AdKind::Rewarded, unit);
}

// Shared by both kinds of request once they are recorded. It either queues an answer straight away
// or starts the unit's load timer, which advance later resolves; no handler runs from here.
void AdNetwork::request(AdKind kind, const std::string& id) {
  AdEvent<std::string>& failed =
      kind == AdKind::Interstitial ? events_.interstitialFailed : events_.rewardedVideoFailed;
  Unit* unit = findUnit(kind, id);
  if (unit == nullptr) {
    queue(failed, std::string(nameOf(kind)) + " unit " + quoted(id) + " is not registered");
    return;
  }
  switch (unit->state) {
    // The due time is kept and nothing is queued, so two requests during one load produce a single
    // answer.
    case AdUnitState::Loading:
      return;
    case AdUnitState::Loaded:
      queue(kind == AdKind::Interstitial ? events_.interstitialLoaded : events_.rewardedVideoLoaded, id);
      return;
    case AdUnitState::Empty:
    case AdUnitState::Failed:
      // The due time is fixed here: a request at 10.0 with latency 1.5 is answered at 11.5, even
      // if the latency is changed meanwhile. A failed unit can be requested again in the same way
      // as an empty one.
      unit->state = AdUnitState::Loading;
      unit->dueAt = now_ + settings_.latency;
      unit->order = nextOrder_++;
      unit->error.clear();
      return;
  }
}

void AdNetwork::showInterstitial(const std::string& id) {
  log("showInterstitial", {id});
  Unit* unit = findUnit(AdKind::Interstitial, id);
  // When another advert blocks the screen, the unit keeps its loaded advert and can be shown
  // later.
  if (onScreen_.kind != Screen::Kind::None || unit == nullptr || unit->state != AdUnitState::Loaded) {
    return;
  }
  unit->state = AdUnitState::Empty;
  onScreen_ = OnScreen{Screen::Kind::Interstitial, id, now_, 0.0};
  queue(events_.interstitialShown, id);
}

void AdNetwork::showRewardedVideo(const std::string& id) {
  log("showRewardedVideo", {id});
  // Tested before the unit and the mode are touched, so a refused show uses up neither the loaded
  // advert nor a one-time rewarded mode.
  if (onScreen_.kind != Screen::Kind::None) {
    queue(events_.rewardedVideoFailedToPlay, "another advert is on screen");
    return;
  }
  Unit* unit = findUnit(AdKind::Rewarded, id);
  if (unit == nullptr || unit->state != AdUnitState::Loaded) {
    queue(events_.rewardedVideoFailedToPlay, "no rewarded video is loaded for unit " + quoted(id));
    return;
  }
  // Emptied before the mode is considered: a video that is not shown or fails to play also uses up
  // the advert, and the unit needs a new request.
  unit->state = AdUnitState::Empty;
  // Copied before the reset below, which would otherwise turn a one-time Fail or NotShown into
  // Normal for the very video it was meant for.
  const RewardedMode mode = settings_.rewardedMode;
  if (settings_.rewardedModeOnce) {
    settings_.rewardedMode = RewardedMode::Normal;
    settings_.rewardedModeOnce = false;
  }
  switch (mode) {
    case RewardedMode::Normal:
      // The length is copied at this moment, so setVideoLength does not alter the reward condition
      // of a video already on screen.
      onScreen_ = OnScreen{Screen::Kind::Rewarded, id, now_, settings_.videoLength};
      queue(events_.rewardedVideoShown, id);
      return;
    case RewardedMode::NotShown:
      // Only the closed event is sent, without shown or reward. onScreen_ stays at None, so
      // another advert can be shown at once.
      queue(events_.rewardedVideoClosed, id);
      return;
    case RewardedMode::Fail:
      queue(events_.rewardedVideoFailedToPlay, "rewarded video of unit " + quoted(id) + " failed to play");
      return;
  }
}

void AdNetwork::createBanner(const std::string& unit, BannerPosition position) {
  log("createBanner", {unit, nameOf(position)});
  if (std::find(bannerUnits_.begin(), bannerUnits_.end(), unit) == bannerUnits_.end()) {
    queue(events_.bannerFailed, "banner unit " + quoted(unit) + " is not registered");
    return;
  }
  // The load timer lives in the banner itself, so erasing the old banner also cancels its pending
  // load. Events it has already queued are still delivered.
  std::erase_if(banners_, [&](const Banner& banner) { return banner.unit == unit; });
  Banner banner;
  banner.unit = unit;
  banner.position = position;
  banner.dueAt = now_ + settings_.latency;
  banner.order = nextOrder_++;
  banners_.push_back(std::move(banner));
}

void AdNetwork::showBanner(const std::string& unit, bool show) {
  log("showBanner", {unit, show ? "true" : "false"});
  if (Banner* banner = findBanner(unit)) {
    banner->shown = show;
    // Hiding also collapses, without queuing a collapsed event; a banner shown again therefore
    // starts unexpanded. This keeps the rule that an expanded banner is shown.
    if (!show) banner->expanded = false;
  }
}

void AdNetwork::destroyBanner(const std::string& unit) {
  log("destroyBanner", {unit});
  std::erase_if(banners_, [&](const Banner& banner) { return banner.unit == unit; });
}

// --- game loop ----------------------------------------------------------------

void AdNetwork::advance(double unscaledDt) {
  if (!validSeconds(unscaledDt)) return;
  const double target = now_ + unscaledDt;
  // Answers, expiries and banner loads fall due in time order; one that falls
  // due can start the next (an advert that loads and expires within a long
  // step), so pick the earliest due timer until none is left in this step.
  for (;;) {
    // Each pass rescans all units and banners, since firing one timer can create another. With
    // latency 1.5 and expire-after 2, a request at 0 followed by advance(10) loads at 1.5, expires
    // at 3.5 and queues both events in that order.
    enum class Timer { None, Load, Expiry, BannerLoad } timer = Timer::None;
    std::size_t index = 0;
    double due = 0.0;
    std::uint64_t order = 0;
    auto consider = [&](Timer kind, std::size_t i, double at, std::uint64_t o) {
      // The tolerance lets a clock that has summed to 1.4999999 fire a timer due at 1.5.
      if (at > target + kEpsilon) return;
      // The earliest time wins; at equal times the lower order number, meaning the timer started
      // first, goes ahead. That keeps the event order independent of where a unit sits in its
      // vector.
      if (timer == Timer::None || at < due || (at == due && o < order)) {
        timer = kind;
        index = i;
        due = at;
        order = o;
      }
    };
    for (std::size_t i = 0; i < units_.size(); ++i) {
      const Unit& unit = units_[i];
      if (unit.state == AdUnitState::Loading) consider(Timer::Load, i, unit.dueAt, unit.order);
      // The setting is read on every scan, so a change also reaches adverts already loaded. One
      // loaded at 2 with the clock at 10 and a new expire-after of 3 was due at 5, and expires on
      // the next advance, even one of zero seconds.
      if (unit.state == AdUnitState::Loaded && settings_.expireAfter) {
        consider(Timer::Expiry, i, unit.loadedAt + *settings_.expireAfter, unit.order);
      }
    }
    for (std::size_t i = 0; i < banners_.size(); ++i) {
      const Banner& banner = banners_[i];
      if (banner.state == AdUnitState::Loading) consider(Timer::BannerLoad, i, banner.dueAt, banner.order);
    }
    // The tolerance can pick a timer due slightly after target. Taking the smaller value keeps
    // loadedAt from lying ahead of the clock.
    const double at = std::min(due, target);
    switch (timer) {
      case Timer::None:
        // The clock moves only when no timer is left. The loop ends because each case takes its
        // unit or banner out of the state that made it eligible, and no handler runs here that
        // could start a new request.
        now_ = target;
        return;
      case Timer::Load: {
        Unit& unit = units_[index];
        if (fills(unit.id)) {
          unit.state = AdUnitState::Loaded;
          // Uses the moment the load fell due, not the end of the step, so a long frame does not
          // lengthen the advert's life.
          unit.loadedAt = at;
          // A fresh number ranks the coming expiry behind timers that were started before this
          // load finished, should they fall due together.
          unit.order = nextOrder_++;
          queue(unit.kind == AdKind::Interstitial ? events_.interstitialLoaded : events_.rewardedVideoLoaded,
                unit.id);
        } else {
          unit.state = AdUnitState::Failed;
          unit.error = std::string("no fill for ") + nameOf(unit.kind) + " unit " + quoted(unit.id);
          queue(unit.kind == AdKind::Interstitial ? events_.interstitialFailed : events_.rewardedVideoFailed,
                unit.error);
        }
        break;
      }
      case Timer::Expiry:
        expireUnit(units_[index]);
        break;
      case Timer::BannerLoad: {
        Banner& banner = banners_[index];
        if (fills(banner.unit)) {
          banner.state = AdUnitState::Loaded;
          const float height = kBannerHeight;
          // The payload is a float, so this bypasses queue(), which takes strings. Capturing this
          // is sound because the network cannot be copied or moved and owns the queue.
          queue_.push_back([this, height] { events_.bannerLoaded.emit(height); });
        } else {
          banner.state = AdUnitState::Failed;
          banner.error = "no fill for banner unit " + quoted(banner.unit);
          queue(events_.bannerFailed, banner.error);
        }
        break;
      }
    }
  }
}

std::size_t AdNetwork::deliverEvents() {
  std::vector<std::function<void()>> batch;
  // Swapping first lets handlers call back into the network: whatever they queue goes into the now
  // empty queue_, and the vector being walked does not change. If one of three handlers requests a
  // loaded unit, this call returns 3 and the next delivers that answer.
  batch.swap(queue_);
  for (const auto& deliver : batch) deliver();
  return batch.size();
}

void AdNetwork::queue(AdEvent<std::string>& event, std::string payload) {
  // The event is captured by reference, so it must live as long as the queue, as the members of
  // events_ do. The payload is owned by the closure and stays valid if its unit or banner changes
  // or is removed.
  queue_.push_back([&event, payload = std::move(payload)] { event.emit(payload); });
}

// Does not check the state itself; callers pass a unit that is Loaded.
void AdNetwork::expireUnit(Unit& unit) {
  unit.state = AdUnitState::Empty;
  queue(unit.kind == AdKind::Interstitial ? events_.interstitialExpired : events_.rewardedVideoExpired, unit.id);
}

// --- player actions -----------------------------------------------------------

bool AdNetwork::close() {
  // The screen is cleared before anything is queued, so a handler told of the closing can show the
  // next advert, and a second close() returns false.
  const OnScreen closing = std::exchange(onScreen_, OnScreen{});
  switch (closing.kind) {
    case Screen::Kind::None:
      return false;
    case Screen::Kind::Interstitial:
      queue(events_.interstitialDismissed, closing.unit);
      return true;
    case Screen::Kind::Rewarded:
      // With a video of 5 seconds shown at 2, closing at 6.5 gives no reward and closing at 7
      // does. A length of zero rewards any close.
      if (now_ - closing.shownAt + kEpsilon >= closing.videoLength) {
        AdReward reward{closing.unit, kRewardLabel, kRewardAmount};
        // Queued ahead of the closed event, because delivery follows queue order and listeners
        // must hear of the reward first.
        queue_.push_back([this, reward] { events_.rewardedVideoReceivedReward.emit(reward); });
      }
      queue(events_.rewardedVideoClosed, closing.unit);
      return true;
  }
  return false;
}

// The advert stays on screen and clicks are not limited: each call queues its events again.
bool AdNetwork::click() {
  switch (onScreen_.kind) {
    case Screen::Kind::None:
      return false;
    case Screen::Kind::Interstitial:
      queue(events_.interstitialClicked, onScreen_.unit);
      return true;
    case Screen::Kind::Rewarded:
      queue(events_.rewardedVideoClicked, onScreen_.unit);
      queue(events_.rewardedVideoLeavingApplication, onScreen_.unit);
      return true;
  }
  return false;
}

bool AdNetwork::clickBanner(const std::string& unit) {
  Banner* banner = findBanner(unit);
  if (banner == nullptr || !banner->shown || banner->state != AdUnitState::Loaded) return false;
  queue(events_.bannerClicked, unit);
  return true;
}

bool AdNetwork::expandBanner(const std::string& unit) {
  Banner* banner = findBanner(unit);
  if (banner == nullptr || !banner->shown || banner->state != AdUnitState::Loaded || banner->expanded) {
    return false;
  }
  banner->expanded = true;
  queue(events_.bannerExpanded, unit);
  return true;
}

bool AdNetwork::collapseBanner(const std::string& unit) {
  Banner* banner = findBanner(unit);
  // Testing expanded is enough: only a shown, loaded banner can expand, hiding clears the flag,
  // and a loaded banner does not change state.
  if (banner == nullptr || !banner->expanded) return false;
  banner->expanded = false;
  queue(events_.bannerCollapsed, unit);
  return true;
}

bool AdNetwork::expire(const std::string& id) {
  bool any = false;
  for (Unit& unit : units_) {
    // Both kinds are searched, so an id registered as interstitial and rewarded can queue two
    // expired events. Units still loading keep their load.
    if (unit.id == id && unit.state == AdUnitState::Loaded) {
      expireUnit(unit);
      any = true;
    }
  }
  return any;
}

// --- settings -----------------------------------------------------------------

void AdNetwork::setFill(bool fill) {
  settings_.fill = fill;
  settings_.unitFill.clear();
}

// The id is not checked against registered units, and the override is keyed by id alone, so it
// covers interstitial, rewarded and banner units of that name.
void AdNetwork::setFill(const std::string& unit, bool fill) { settings_.unitFill[unit] = fill; }

bool AdNetwork::setLatency(double value) {
  if (!validSeconds(value)) return false;
  settings_.latency = value;
  return true;
}

bool AdNetwork::setExpireAfter(std::optional<double> value) {
  // An empty value passes and turns expiry off. Zero is accepted as well: an advert then loads and
  // expires within the same advance.
  if (value && !validSeconds(*value)) return false;
  settings_.expireAfter = value;
  return true;
}

bool AdNetwork::setVideoLength(double value) {
  if (!validSeconds(value)) return false;
  settings_.videoLength = value;
  return true;
}

void AdNetwork::setRewardedMode(RewardedMode mode, bool onceOnly) {
  settings_.rewardedMode = mode;
  // The flag is dropped for Normal, as there would be nothing to return to. Otherwise it lasts
  // until a loaded rewarded video is actually taken for showing.
  settings_.rewardedModeOnce = onceOnly && mode != RewardedMode::Normal;
}

bool AdNetwork::fills(const std::string& unit) const {
  const auto it = settings_.unitFill.find(unit);
  // An override wins in either direction: with fill true and an entry of false, that unit alone
  // gets no advert.
  return it != settings_.unitFill.end() ? it->second : settings_.fill;
}

// --- state --------------------------------------------------------------------

AdNetwork::Screen AdNetwork::screen() const {
  Screen view;
  view.kind = onScreen_.kind;
  if (view.kind == Screen::Kind::None) return view;
  view.unit = onScreen_.unit;
  // Not capped at videoLength; the count runs on until close().
  view.secondsOnScreen = std::max(0.0, now_ - onScreen_.shownAt);
  view.videoLength = onScreen_.videoLength;
  return view;
}

std::vector<AdNetwork::BannerView> AdNetwork::banners() const {
  std::vector<BannerView> views;
  for (const Banner& banner : banners_) {
    // Filled by position, so the order of values must match the field order of BannerView.
    BannerView view{banner.unit, banner.position, banner.shown, banner.expanded, banner.state,
                    banner.state == AdUnitState::Loaded ? kBannerHeight : 0.0f, std::nullopt, banner.error};
    if (banner.state == AdUnitState::Loading) view.secondsLeft = std::max(0.0, banner.dueAt - now_);
    views.push_back(std::move(view));
  }
  std::sort(views.begin(), views.end(), [](const BannerView& a, const BannerView& b) { return a.unit < b.unit; });
  return views;
}

std::vector<AdNetwork::UnitView> AdNetwork::units() const {
  std::vector<UnitView> views;
  for (const Unit& unit : units_) {
    UnitView view{unit.kind, unit.id, unit.state, std::nullopt, unit.error};
    if (unit.state == AdUnitState::Loading) view.secondsLeft = std::max(0.0, unit.dueAt - now_);
    if (unit.state == AdUnitState::Loaded && settings_.expireAfter) {
      // Clamped because a shortened expire-after can lie in the past until the next advance:
      // loaded at 2, limit 3 and clock 10 would give -5.
      view.secondsLeft = std::max(0.0, unit.loadedAt + *settings_.expireAfter - now_);
    }
    views.push_back(std::move(view));
  }
  // Interstitial units come first, following the order of the AdKind enumerators.
  std::sort(views.begin(), views.end(), [](const UnitView& a, const UnitView& b) {
    return std::pair(a.kind, a.unit) < std::pair(b.kind, b.unit);
  });
  return views;
}

AdUnitState AdNetwork::unitState(AdKind kind, const std::string& unit) const {
  const Unit* found = findUnit(kind, unit);
  return found ? found->state : AdUnitState::Empty;
}

AdNetwork::Unit* AdNetwork::findUnit(AdKind kind, const std::string& id) {
  for (Unit& unit : units_) {
    if (unit.kind == kind && unit.id == id) return &unit;
  }
  return nullptr;
}

const AdNetwork::Unit* AdNetwork::findUnit(AdKind kind, const std::string& id) const {
  for (const Unit& unit : units_) {
    if (unit.kind == kind && unit.id == id) return &unit;
  }
  return nullptr;
}

// createBanner removes an earlier banner of the same unit, so at most one can match. The pointer
// is valid only until banners_ is next changed.
AdNetwork::Banner* AdNetwork::findBanner(const std::string& unit) {
  for (Banner& banner : banners_) {
    if (banner.unit == unit) return &banner;
  }
  return nullptr;
}

}  // namespace eng
