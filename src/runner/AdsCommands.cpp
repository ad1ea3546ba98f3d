// The advert words: "ads WORDS..." in a script and the advert options, turned into
// the simulator's typed calls, and the status text.
#include "runner/AdsCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "runner/Arguments.h"
#include "runner/ScriptRunner.h"

namespace runner {

namespace {

// The help word returns this text as it stands. adsCommand() matches its words separately, so a
// new word has to be added in both places.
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

AdsResult fail(std::string message) { return {false, std::move(message)}; }

// Seconds for the status text: milliseconds, trailing zeros dropped.
std::string statusSeconds(double value) {
  // Rounding to whole milliseconds first lets a carry reach the seconds: 2.9996 becomes 3000 ms
  // and prints "3 s", and 1.25 becomes 1250 ms and prints "1.25 s". A negative value prints as "0
  // s".
  const long long ms = std::max(0LL, std::llround(value * 1000.0));
  std::string text = std::to_string(ms / 1000);
  if (const long long fraction = ms % 1000; fraction != 0) {
    char buffer[8];
    // Padding to three digits keeps the place value, so 5 ms is ".005" and not ".5". The fraction
    // is not zero here, so trimming zeros stops at a digit before it can reach the dot.
    std::snprintf(buffer, sizeof buffer, ".%03lld", fraction);
    std::string digits = buffer;
    while (digits.back() == '0') digits.pop_back();
    text += digits;
  }
  return text + " s";
}

const char* modeName(eng::RewardedMode mode) {
  switch (mode) {
    case eng::RewardedMode::Normal: return "normal";
    case eng::RewardedMode::NotShown: return "not-shown";
    case eng::RewardedMode::Fail: return "fail";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new mode is not handled.
  return "normal";
}

}  // namespace

// Each branch checks its words before it calls act(), so the check without a network and the real
// run refuse the same words with the same messages. Refusals that depend on the simulator's state,
// such as closing when no advert is on screen, can only come from a run with a network.
AdsResult adsCommand(eng::AdNetwork* network, const std::vector<std::string>& args) {
  if (args.empty()) return fail("missing ads command (try 'ads help')");
  const std::string& name = args[0];
  // The count is unsigned, so the empty check above has to come first; without it the subtraction
  // would wrap.
  const std::size_t extra = args.size() - 1;
  auto usage = [&](const char* form) { return fail("usage: ads " + name + " " + form); };
  // Reads args[1], so it may be called only when extra is not zero.
  auto noMoreWords = [&] { return fail("ads " + name + " takes no more words, got " + quoteWord(args[1])); };
  // A setting in seconds: its value, or (without one) the failure to report.
  auto secondsArg = [&](const NumberRange& range, const char* form) -> std::pair<std::optional<double>, AdsResult> {
    // The count is tested before args[1] is read. Callers look at the first member of the pair and
    // return the second, the finished refusal, only when the first is empty.
    if (extra != 1) return {std::nullopt, usage(form)};
    const std::optional<double> value = readNumber(args[1], range);
    if (!value) return {std::nullopt, fail("ads " + name + ": expected " + describe(range) + ", got " + quoteWord(args[1]))};
    return {value, {}};
  };
  // Acts on the network only when there is one; without, the words were all there was to check.
  auto act = [&](auto&& action) -> AdsResult { return network ? action(*network) : AdsResult{}; };

  if (name == "fill") {
    if (extra < 1 || extra > 2) return usage("on|off [UNIT]");
    if (args[1] != "on" && args[1] != "off") return fail("ads fill: expected on or off, got " + quoteWord(args[1]));
    return act([&](eng::AdNetwork& net) {
      // With a unit the setting goes to that unit alone; without one the call sets the general
      // fill. "ads fill off" therefore takes the one-argument overload.
      if (extra == 2) {
        net.setFill(args[2], args[1] == "on");
      } else {
        net.setFill(args[1] == "on");
      }
      return AdsResult{};
    });
  }
  if (name == "latency") {
    const auto arg = secondsArg(limits::kAdvertLatency, "S");
    if (!arg.first) return arg.second;
    return act([&](eng::AdNetwork& net) { return AdsResult{net.setLatency(*arg.first), {}}; });
  }
  if (name == "expire-after") {
    // Tested before secondsArg(), which would refuse "never" as not being a number. An empty
    // optional stands for adverts that do not expire, and the status text reads it back as
    // "never".
    if (extra == 1 && args[1] == "never") {
      return act([&](eng::AdNetwork& net) { return AdsResult{net.setExpireAfter(std::nullopt), {}}; });
    }
    const auto arg = secondsArg(limits::kAdvertExpiry, "S|never");
    if (!arg.first) return arg.second;
    return act([&](eng::AdNetwork& net) { return AdsResult{net.setExpireAfter(*arg.first), {}}; });
  }
  if (name == "video-length") {
    const auto arg = secondsArg(limits::kVideoLength, "S");
    if (!arg.first) return arg.second;
    return act([&](eng::AdNetwork& net) { return AdsResult{net.setVideoLength(*arg.first), {}}; });
  }
  if (name == "rewarded") {
    if (extra < 1 || extra > 2) return usage("normal|not-shown|fail [once]");
    eng::RewardedMode mode = eng::RewardedMode::Normal;
    if (args[1] == "normal") {
      mode = eng::RewardedMode::Normal;
    } else if (args[1] == "not-shown") {
      mode = eng::RewardedMode::NotShown;
    } else if (args[1] == "fail") {
      mode = eng::RewardedMode::Fail;
    } else {
      return fail("ads rewarded: expected normal, not-shown or fail, got " + quoteWord(args[1]));
    }
    // The mode word has been accepted by now, so "ads rewarded fail twice" is refused for its last
    // word, and nothing reaches the network.
    if (extra == 2 && args[2] != "once") return fail("ads rewarded: expected once, got " + quoteWord(args[2]));
    return act([&](eng::AdNetwork& net) {
      // The check above leaves "once" as the only possible second word, so the count alone tells
      // whether the mode is for one showing.
      net.setRewardedMode(mode, extra == 2);
      return AdsResult{};
    });
  }
  if (name == "expire") {
    if (extra != 1) return usage("UNIT");
    return act([&](eng::AdNetwork& net) {
      // The simulator answers false when the unit has nothing loaded, which turns into a refusal
      // naming the unit. The word check cannot find this, as it has no units to look at.
      if (net.expire(args[1])) return AdsResult{};
      return fail("ads expire: unit " + quoteWord(args[1]) + " holds no loaded advert");
    });
  }
  if (name == "close" || name == "click") {
    if (extra != 0) return noMoreWords();
    return act([&](eng::AdNetwork& net) {
      // The two words share their checks and their refusal; the conditional runs just one of the
      // calls, chosen by name.
      if (name == "close" ? net.close() : net.click()) return AdsResult{};
      return fail("ads " + name + ": no advert is on screen");
    });
  }
  if (name == "click-banner" || name == "expand") {
    if (extra != 1) return usage("UNIT");
    return act([&](eng::AdNetwork& net) {
      // Only the chosen call is made. Its false result covers both a unit without a banner and a
      // banner that is not visible, as the message says.
      if (name == "expand" ? net.expandBanner(args[1]) : net.clickBanner(args[1])) return AdsResult{};
      return fail("ads " + name + ": no visible banner of unit " + quoteWord(args[1]) + " to act on");
    });
  }
  if (name == "collapse") {
    if (extra != 1) return usage("UNIT");
    return act([&](eng::AdNetwork& net) {
      if (net.collapseBanner(args[1])) return AdsResult{};
      return fail("ads collapse: the banner of unit " + quoteWord(args[1]) + " is not expanded");
    });
  }
  if (name == "status") {
    if (extra != 0) return noMoreWords();
    // Without a network this yields an empty success, so checking a script produces no status
    // text.
    return act([&](eng::AdNetwork& net) { return AdsResult{true, adsStatus(net)}; });
  }
  if (name == "help") {
    if (extra != 0) return noMoreWords();
    return {true, kHelp};
  }
  return fail("unknown ads command " + quoteWord(name) + " (try 'ads help')");
}

// The lines come in a fixed order: settings, units, banners, then the screen. Every line ends in a
// newline, so a caller need not add one.
std::string adsStatus(const eng::AdNetwork& network) {
  std::string text;
  auto line = [&](const std::string& content) { text += content + "\n"; };
  const eng::AdNetwork::Settings& settings = network.settings();

  // The std::string starts the concatenation, since two plain character pointers cannot be added.
  line(std::string("fill: ") + (settings.fill ? "on" : "off"));
  // Units with a fill setting of their own follow the general one, each on its own line; the
  // others get no line here.
  for (const auto& [unit, fill] : settings.unitFill) line("fill " + unit + ": " + (fill ? "on" : "off"));
  line("latency: " + statusSeconds(settings.latency));
  line("expire-after: " + (settings.expireAfter ? statusSeconds(*settings.expireAfter) : std::string("never")));
  line("video-length: " + statusSeconds(settings.videoLength));
  line(std::string("rewarded: ") + modeName(settings.rewardedMode) + (settings.rewardedModeOnce ? " once" : ""));
  line(std::string("rewarded service: ") + (network.rewardedVideoServiceStarted() ? "started" : "not started"));

  for (const eng::AdNetwork::UnitView& unit : network.units()) {
    std::string state;
    switch (unit.state) {
      case eng::AdUnitState::Empty: state = "empty"; break;
      // A missing time prints as "0 s left" while loading. For a loaded unit, below, a missing
      // time means instead that it never expires.
      case eng::AdUnitState::Loading: state = "loading, " + statusSeconds(unit.secondsLeft.value_or(0.0)) + " left"; break;
      case eng::AdUnitState::Loaded:
        state = unit.secondsLeft ? "loaded, expires in " + statusSeconds(*unit.secondsLeft) : "loaded, never expires";
        break;
      case eng::AdUnitState::Failed: state = "failed: " + unit.error; break;
    }
    line(std::string(eng::nameOf(unit.kind)) + " " + unit.unit + ": " + state);
  }

  for (const eng::AdNetwork::BannerView& banner : network.banners()) {
    std::string state;
    switch (banner.state) {
      // An empty banner is reported as loading, unlike an empty unit, which has a word of its own
      // above.
      case eng::AdUnitState::Empty:
      case eng::AdUnitState::Loading:
        state = "loading, " + statusSeconds(banner.secondsLeft.value_or(0.0)) + " left";
        break;
      case eng::AdUnitState::Loaded: state = banner.expanded ? "loaded, expanded" : "loaded"; break;
      case eng::AdUnitState::Failed: state = "failed: " + banner.error; break;
    }
    line("banner " + banner.unit + ": " + eng::nameOf(banner.position) + ", " + (banner.shown ? "shown" : "hidden") +
         ", " + state);
  }

  const eng::AdNetwork::Screen shown = network.screen();
  switch (shown.kind) {
    case eng::AdNetwork::Screen::Kind::None: line("screen: none"); break;
    case eng::AdNetwork::Screen::Kind::Interstitial:
      line("screen: interstitial " + shown.unit + ", " + statusSeconds(shown.secondsOnScreen));
      break;
    case eng::AdNetwork::Screen::Kind::Rewarded:
      // With 12.5 seconds on screen and a 30 second video the line ends in "12.5 s of 30 s".
      line("screen: rewarded " + shown.unit + ", " + statusSeconds(shown.secondsOnScreen) + " of " +
           statusSeconds(shown.videoLength));
      break;
  }
  return text;
}

// The script command "ads WORDS...": the words are checked before the run and carried
// out on the game's simulator when the line runs; whatever text they answer (status,
// help) is printed, and a refusal fails the script with its message.
void registerAdsCommands(ScriptRunner::CommandTable& table) {
  table["ads"] = {1, -1,
                  [](ScriptRunner& r, const Words& args) {
                    // The run passes the game's own network, so this is where the words take
                    // effect. The check below parses them again with a null network, and nothing
                    // is kept between the two.
                    const AdsResult result = adsCommand(&r.game().ads(), args);
                    if (!result.ok) throw ScriptFailure(result.text);
                    // Most commands answer with no text. Leaving here also protects the back()
                    // call below, which must not be used on an empty string.
                    if (result.text.empty()) return;
                    r.out() << result.text;
                    // Status and help text already end in a newline, so none is added and no blank
                    // line appears.
                    if (result.text.back() != '\n') r.out() << '\n';
                  },
                  [](const Words& args, int line) {
                    const AdsResult result = adsCommand(nullptr, args);
                    // Carries the script's line number, which a failure during the run, above, is
                    // not given here.
                    if (!result.ok) throw ScriptError(line, result.text);
                  }};
}

}  // namespace runner
