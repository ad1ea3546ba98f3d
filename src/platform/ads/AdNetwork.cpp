// The advert network simulator.
//
// Sections:
//   helpers           number parsing and formatting, names of enum values
//   game calls        registration, requests, shows, banners
//   game loop         advance (timers) and deliverEvents (the event queue)
//   player actions    close, click, banner clicks, expiry on command
//   settings          setters
//   commands          the "ads ..." command words and status text
//   state             views for drawing and tests
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace eng {

namespace {

// Frame steps that add up to a time are taken to reach it.
constexpr double kEpsilon = 1e-6;

// --- helpers -----------------------------------------------------------------

std::string number(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Seconds for the status text: milliseconds, trailing zeros dropped.
std::string seconds(double value) {
  const long long ms = std::max(0LL, std::llround(value * 1000.0));
  std::string text = std::to_string(ms / 1000);
  if (const long long fraction = ms % 1000; fraction != 0) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, ".%03lld", fraction);
    std::string digits = buffer;
    while (digits.back() == '0') digits.pop_back();
    text += digits;
  }
  return text + " s";
}

std::optional<double> parseSeconds(const std::string& word) {
  double value = 0.0;
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value) || value < 0.0) {
    return std::nullopt;
  }
  return value;
}

const char* kindName(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded"; }

const char* positionName(BannerPosition position) {
  return position == BannerPosition::TopCentre ? "top-centre" : "bottom-centre";
}

const char* modeName(RewardedMode mode) {
  switch (mode) {
    case RewardedMode::Normal: return "normal";
    case RewardedMode::NotShown: return "not-shown";
    case RewardedMode::Fail: return "fail";
  }
  return "normal";
}

std::string quoted(const std::string& unit) { return "'" + unit + "'"; }

bool validSeconds(double value) { return std::isfinite(value) && value >= 0.0; }

}  // namespace

AdNetwork::AdNetwork() = default;

// --- game calls ---------------------------------------------------------------

void AdNetwork::log(std::string operation, std::vector<std::string> args) {
  calls_.push_back(AdCall{std::move(operation), std::move(args)});
}

void AdNetwork::clearCallLog() {
  calls_.clear();
  interstitialRequests_.clear();
  rewardedRequests_.clear();
}

void AdNetwork::registerUnits(AdKind kind, const std::vector<std::string>& units) {
  for (const std::string& id : units) {
    if (findUnit(kind, id) != nullptr) continue;
    Unit unit;
    unit.kind = kind;
    unit.id = id;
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
  if (!rewardedServiceStarted_) {
    queue(events_.rewardedVideoFailed, "rewarded video service is not started");
    return;
  }
  request(AdKind::Rewarded, unit);
}

void AdNetwork::request(AdKind kind, const std::string& id) {
  AdEvent<std::string>& failed =
      kind == AdKind::Interstitial ? events_.interstitialFailed : events_.rewardedVideoFailed;
  Unit* unit = findUnit(kind, id);
  if (unit == nullptr) {
    queue(failed, std::string(kindName(kind)) + " unit " + quoted(id) + " is not registered");
    return;
  }
  switch (unit->state) {
    case AdUnitState::Loading:
      return;
    case AdUnitState::Loaded:
      queue(kind == AdKind::Interstitial ? events_.interstitialLoaded : events_.rewardedVideoLoaded, id);
      return;
    case AdUnitState::Empty:
    case AdUnitState::Failed:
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
  if (onScreen_.kind != Screen::Kind::None || unit == nullptr || unit->state != AdUnitState::Loaded) {
    return;
  }
  unit->state = AdUnitState::Empty;
  onScreen_ = OnScreen{Screen::Kind::Interstitial, id, now_, 0.0};
  queue(events_.interstitialShown, id);
}

void AdNetwork::showRewardedVideo(const std::string& id) {
  log("showRewardedVideo", {id});
  if (onScreen_.kind != Screen::Kind::None) {
    queue(events_.rewardedVideoFailedToPlay, "another advert is on screen");
    return;
  }
  Unit* unit = findUnit(AdKind::Rewarded, id);
  if (unit == nullptr || unit->state != AdUnitState::Loaded) {
    queue(events_.rewardedVideoFailedToPlay, "no rewarded video is loaded for unit " + quoted(id));
    return;
  }
  unit->state = AdUnitState::Empty;
  const RewardedMode mode = settings_.rewardedMode;
  if (settings_.rewardedModeOnce) {
    settings_.rewardedMode = RewardedMode::Normal;
    settings_.rewardedModeOnce = false;
  }
  switch (mode) {
    case RewardedMode::Normal:
      onScreen_ = OnScreen{Screen::Kind::Rewarded, id, now_, settings_.videoLength};
      queue(events_.rewardedVideoShown, id);
      return;
    case RewardedMode::NotShown:
      queue(events_.rewardedVideoClosed, id);
      return;
    case RewardedMode::Fail:
      queue(events_.rewardedVideoFailedToPlay, "rewarded video of unit " + quoted(id) + " failed to play");
      return;
  }
}

void AdNetwork::createBanner(const std::string& unit, BannerPosition position) {
  log("createBanner", {unit, positionName(position)});
  if (std::find(bannerUnits_.begin(), bannerUnits_.end(), unit) == bannerUnits_.end()) {
    queue(events_.bannerFailed, "banner unit " + quoted(unit) + " is not registered");
    return;
  }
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
    enum class Timer { None, Load, Expiry, BannerLoad } timer = Timer::None;
    std::size_t index = 0;
    double due = 0.0;
    std::uint64_t order = 0;
    auto consider = [&](Timer kind, std::size_t i, double at, std::uint64_t o) {
      if (at > target + kEpsilon) return;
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
      if (unit.state == AdUnitState::Loaded && settings_.expireAfter) {
        consider(Timer::Expiry, i, unit.loadedAt + *settings_.expireAfter, unit.order);
      }
    }
    for (std::size_t i = 0; i < banners_.size(); ++i) {
      const Banner& banner = banners_[i];
      if (banner.state == AdUnitState::Loading) consider(Timer::BannerLoad, i, banner.dueAt, banner.order);
    }
    const double at = std::min(due, target);
    switch (timer) {
      case Timer::None:
        now_ = target;
        return;
      case Timer::Load: {
        Unit& unit = units_[index];
        if (fills(unit.id)) {
          unit.state = AdUnitState::Loaded;
          unit.loadedAt = at;
          unit.order = nextOrder_++;
          queue(unit.kind == AdKind::Interstitial ? events_.interstitialLoaded : events_.rewardedVideoLoaded,
                unit.id);
        } else {
          unit.state = AdUnitState::Failed;
          unit.error = std::string("no fill for ") + kindName(unit.kind) + " unit " + quoted(unit.id);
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
  batch.swap(queue_);
  for (const auto& deliver : batch) deliver();
  return batch.size();
}

void AdNetwork::queue(AdEvent<std::string>& event, std::string payload) {
  queue_.push_back([&event, payload = std::move(payload)] { event.emit(payload); });
}

void AdNetwork::expireUnit(Unit& unit) {
  unit.state = AdUnitState::Empty;
  queue(unit.kind == AdKind::Interstitial ? events_.interstitialExpired : events_.rewardedVideoExpired, unit.id);
}

// --- player actions -----------------------------------------------------------

bool AdNetwork::close() {
  const OnScreen closing = std::exchange(onScreen_, OnScreen{});
  switch (closing.kind) {
    case Screen::Kind::None:
      return false;
    case Screen::Kind::Interstitial:
      queue(events_.interstitialDismissed, closing.unit);
      return true;
    case Screen::Kind::Rewarded:
      if (now_ - closing.shownAt + kEpsilon >= closing.videoLength) {
        AdReward reward{closing.unit, kRewardLabel, kRewardAmount};
        queue_.push_back([this, reward] { events_.rewardedVideoReceivedReward.emit(reward); });
      }
      queue(events_.rewardedVideoClosed, closing.unit);
      return true;
  }
  return false;
}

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
  if (banner == nullptr || !banner->expanded) return false;
  banner->expanded = false;
  queue(events_.bannerCollapsed, unit);
  return true;
}

bool AdNetwork::expire(const std::string& id) {
  bool any = false;
  for (Unit& unit : units_) {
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

void AdNetwork::setFill(const std::string& unit, bool fill) { settings_.unitFill[unit] = fill; }

bool AdNetwork::setLatency(double value) {
  if (!validSeconds(value)) return false;
  settings_.latency = value;
  return true;
}

bool AdNetwork::setExpireAfter(std::optional<double> value) {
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
  settings_.rewardedModeOnce = onceOnly && mode != RewardedMode::Normal;
}

bool AdNetwork::fills(const std::string& unit) const {
  const auto it = settings_.unitFill.find(unit);
  return it != settings_.unitFill.end() ? it->second : settings_.fill;
}

// --- commands -----------------------------------------------------------------

namespace {

constexpr const char* kHelp =
    "fill on|off [UNIT]       fill requests, for every unit or for one\n"
    "latency S                seconds until the network answers a request\n"
    "expire-after S|never     seconds a loaded advert lasts\n"
    "expire UNIT              expire the unit's loaded advert now\n"
    "video-length S           seconds a rewarded video must be on screen to reward\n"
    "rewarded normal|not-shown|fail [once]\n"
    "                         how rewarded videos behave when shown\n"
    "close                    close the full-screen advert on screen\n"
    "click                    click the full-screen advert on screen\n"
    "click-banner UNIT        click the unit's banner\n"
    "expand UNIT              expand the unit's banner\n"
    "collapse UNIT            collapse the unit's banner\n"
    "status                   units, banners, screen and settings\n"
    "help                     this list\n";

AdNetwork::CommandResult fail(std::string message) { return {false, std::move(message)}; }

}  // namespace

AdNetwork::CommandResult AdNetwork::command(const std::vector<std::string>& args) {
  if (args.empty()) return fail("missing ads command (try 'ads help')");
  const std::string& name = args[0];
  const std::size_t extra = args.size() - 1;
  auto usage = [&](const char* form) { return fail("usage: ads " + name + " " + form); };
  auto noArgs = [&]() -> std::optional<CommandResult> {
    if (extra != 0) return fail("ads " + name + " takes no more words, got '" + args[1] + "'");
    return std::nullopt;
  };
  auto secondsArg = [&]() -> std::optional<double> {
    if (extra != 1) return std::nullopt;
    return parseSeconds(args[1]);
  };
  auto badSeconds = [&](const char* form) {
    if (extra != 1) return usage(form);
    return fail("ads " + name + ": '" + args[1] + "' is not a number of seconds (0 or more)");
  };

  if (name == "fill") {
    if (extra < 1 || extra > 2) return usage("on|off [UNIT]");
    if (args[1] != "on" && args[1] != "off") return fail("ads fill: expected on or off, got '" + args[1] + "'");
    const bool on = args[1] == "on";
    if (extra == 2) {
      setFill(args[2], on);
    } else {
      setFill(on);
    }
    return {};
  }
  if (name == "latency") {
    const auto value = secondsArg();
    if (!value) return badSeconds("S");
    setLatency(*value);
    return {};
  }
  if (name == "expire-after") {
    if (extra == 1 && args[1] == "never") {
      setExpireAfter(std::nullopt);
      return {};
    }
    const auto value = secondsArg();
    if (!value) return badSeconds("S|never");
    setExpireAfter(*value);
    return {};
  }
  if (name == "video-length") {
    const auto value = secondsArg();
    if (!value) return badSeconds("S");
    setVideoLength(*value);
    return {};
  }
  if (name == "rewarded") {
    if (extra < 1 || extra > 2) return usage("normal|not-shown|fail [once]");
    RewardedMode mode = RewardedMode::Normal;
    if (args[1] == "normal") {
      mode = RewardedMode::Normal;
    } else if (args[1] == "not-shown") {
      mode = RewardedMode::NotShown;
    } else if (args[1] == "fail") {
      mode = RewardedMode::Fail;
    } else {
      return fail("ads rewarded: expected normal, not-shown or fail, got '" + args[1] + "'");
    }
    if (extra == 2 && args[2] != "once") return fail("ads rewarded: expected once, got '" + args[2] + "'");
    setRewardedMode(mode, extra == 2);
    return {};
  }
  if (name == "expire") {
    if (extra != 1) return usage("UNIT");
    if (!expire(args[1])) return fail("ads expire: unit " + quoted(args[1]) + " holds no loaded advert");
    return {};
  }
  if (name == "close") {
    if (auto error = noArgs()) return *error;
    if (!close()) return fail("ads close: no advert is on screen");
    return {};
  }
  if (name == "click") {
    if (auto error = noArgs()) return *error;
    if (!click()) return fail("ads click: no advert is on screen");
    return {};
  }
  if (name == "click-banner" || name == "expand") {
    if (extra != 1) return usage("UNIT");
    const bool done = name == "expand" ? expandBanner(args[1]) : clickBanner(args[1]);
    if (!done) return fail("ads " + name + ": no visible banner of unit " + quoted(args[1]) + " to act on");
    return {};
  }
  if (name == "collapse") {
    if (extra != 1) return usage("UNIT");
    if (!collapseBanner(args[1])) return fail("ads collapse: the banner of unit " + quoted(args[1]) + " is not expanded");
    return {};
  }
  if (name == "status") {
    if (auto error = noArgs()) return *error;
    return {true, status()};
  }
  if (name == "help") {
    if (auto error = noArgs()) return *error;
    return {true, kHelp};
  }
  return fail("unknown ads command '" + name + "' (try 'ads help')");
}

std::string AdNetwork::status() const {
  std::string text;
  auto line = [&](const std::string& content) { text += content + "\n"; };

  line(std::string("fill: ") + (settings_.fill ? "on" : "off"));
  for (const auto& [unit, fill] : settings_.unitFill) line("fill " + unit + ": " + (fill ? "on" : "off"));
  line("latency: " + seconds(settings_.latency));
  line("expire-after: " + (settings_.expireAfter ? seconds(*settings_.expireAfter) : std::string("never")));
  line("video-length: " + seconds(settings_.videoLength));
  line(std::string("rewarded: ") + modeName(settings_.rewardedMode) + (settings_.rewardedModeOnce ? " once" : ""));
  line(std::string("rewarded service: ") + (rewardedServiceStarted_ ? "started" : "not started"));

  for (const UnitView& unit : units()) {
    std::string state;
    switch (unit.state) {
      case AdUnitState::Empty: state = "empty"; break;
      case AdUnitState::Loading: state = "loading, " + seconds(unit.secondsLeft.value_or(0.0)) + " left"; break;
      case AdUnitState::Loaded:
        state = unit.secondsLeft ? "loaded, expires in " + seconds(*unit.secondsLeft) : "loaded, never expires";
        break;
      case AdUnitState::Failed: state = "failed: " + unit.error; break;
    }
    line(std::string(kindName(unit.kind)) + " " + unit.unit + ": " + state);
  }

  for (const BannerView& banner : banners()) {
    std::string state;
    switch (banner.state) {
      case AdUnitState::Empty:
      case AdUnitState::Loading: state = "loading, " + seconds(banner.secondsLeft.value_or(0.0)) + " left"; break;
      case AdUnitState::Loaded: state = banner.expanded ? "loaded, expanded" : "loaded"; break;
      case AdUnitState::Failed: state = "failed: " + banner.error; break;
    }
    line("banner " + banner.unit + ": " + positionName(banner.position) + ", " + (banner.shown ? "shown" : "hidden") +
         ", " + state);
  }

  const Screen shown = screen();
  switch (shown.kind) {
    case Screen::Kind::None: line("screen: none"); break;
    case Screen::Kind::Interstitial:
      line("screen: interstitial " + shown.unit + ", " + seconds(shown.secondsOnScreen));
      break;
    case Screen::Kind::Rewarded:
      line("screen: rewarded " + shown.unit + ", " + seconds(shown.secondsOnScreen) + " of " +
           seconds(shown.videoLength));
      break;
  }
  return text;
}

// --- state --------------------------------------------------------------------

AdNetwork::Screen AdNetwork::screen() const {
  Screen view;
  view.kind = onScreen_.kind;
  if (view.kind == Screen::Kind::None) return view;
  view.unit = onScreen_.unit;
  view.secondsOnScreen = std::max(0.0, now_ - onScreen_.shownAt);
  view.videoLength = onScreen_.videoLength;
  return view;
}

std::vector<AdNetwork::BannerView> AdNetwork::banners() const {
  std::vector<BannerView> views;
  for (const Banner& banner : banners_) {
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
      view.secondsLeft = std::max(0.0, unit.loadedAt + *settings_.expireAfter - now_);
    }
    views.push_back(std::move(view));
  }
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

AdNetwork::Banner* AdNetwork::findBanner(const std::string& unit) {
  for (Banner& banner : banners_) {
    if (banner.unit == unit) return &banner;
  }
  return nullptr;
}

}  // namespace eng
