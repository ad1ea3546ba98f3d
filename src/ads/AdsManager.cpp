/*
 * Keeps a loaded flag per advert unit and a saved position in each rotation, and shows a unit only
 * when its flag is set. start() registers the unit lists with the network and then requests
 * adverts; the loaded and dismissed handlers flip the flags, which the show methods read before
 * they move the position on. The two play-button methods count presses in the save and lead to
 * showInterstatial() at a given spacing. Without a network, requests and banner calls do nothing.
 */
#include "ads/AdsManager.h"

#include <cstdint>

#include "platform/core/Engine.h"
#include "state/Prefs.h"

namespace game {

namespace {

// The next value of a stored counter; wraps like the 32-bit counter it is
// instead of overflowing.
int nextCount(int c) { return static_cast<int>(static_cast<std::uint32_t>(c) + 1u); }

}  // namespace

// Looked up afresh on each call and possibly null, so callers test the result before using it.
eng::AdNetwork* AdsManager::network() const { return engine().find<eng::AdNetwork>(); }

// The interstitial rotation begins again at the first unit on each start, while the rewarded one
// carries on from its saved position.
void AdsManager::start() {
  Instance = this;
  engine().dontDestroyOnLoad(object());
  initAdUnits();
  save::set(Prefs(*this), save::kInterstitialUnit, 0);
}

void AdsManager::onDestroy() {
  // If another manager has taken over Instance in the meantime, destroying this one must not clear
  // it.
  if (Instance == this) Instance = nullptr;
}

void AdsManager::initAdUnits() {
  // These hold the last valid index, not the count: 3 units give 2, an empty list gives -1.
  no_of_interstatial_ids = static_cast<int>(interstatial_adunit_array.size()) - 1;
  no_of_rewarded_ids = static_cast<int>(rewarded_adunit_array.size()) - 1;
  banner_id = save::get(Prefs(*this), save::kBannerUnit);
  // emplace leaves an existing entry alone, so running this again does not forget a unit already
  // marked as loaded, and an id listed twice has one flag.
  for (const auto& id : interstatial_adunit_array) interstatialLoaded.emplace(id, false);
  for (const auto& id : rewarded_adunit_array) rewardedLoaded.emplace(id, false);
  eng::AdNetwork* net = network();
  if (net) {
    net->registerBannerUnits(banner_adunit_array);
    net->registerInterstitialUnits(interstatial_adunit_array);
    net->registerRewardedVideoUnits(rewarded_adunit_array);
    if (!rewarded_adunit_array.empty()) net->startRewardedVideoService();
  }
  // Comes before the requests because requestRewardedVideo() passes these settings on.
  GetMediationSettings();
  requestInterstatials();
  requestRewardedVideo();
}

// Empties the list, so the requests made during set-up carry no mediation settings.
void AdsManager::GetMediationSettings() { mediationSettings = {}; }

void AdsManager::requestInterstatials() {
  if (eng::AdNetwork* net = network())
    for (const auto& id : interstatial_adunit_array) net->requestInterstitial(id, "");
}

void AdsManager::requestRewardedVideo() {
  if (eng::AdNetwork* net = network())
    for (const auto& id : rewarded_adunit_array) sendRewardedVideoRequest(*net, id, mediationSettings);
}

void AdsManager::sendRewardedVideoRequest(eng::AdNetwork& network, const std::string& adUnit,
                                          const std::vector<eng::MediationSetting>& settings) {
  network.requestRewardedVideo(adUnit, settings, kRewardedKeywords, kLatitude, kLongitude, kCustomerId);
}

// A stored index outside the list (a save from a version with more units, a
// value set by hand) would point at no unit: the rotation goes back to the
// first unit and carries on from there in the same call. An empty list has
// no unit to show at all.
int AdsManager::rotationIndex(const save::Key<std::int32_t>& key, std::size_t count) {
  eng::SaveStore& prefs = Prefs(*this);
  const int i = save::get(prefs, key);
  if (i >= 0 && static_cast<std::size_t>(i) < count) return i;
  // Writes only when the stored value is not already 0. For an empty list the returned 0 is no
  // valid index, so callers must check the count before using it.
  if (i != 0) save::set(prefs, key, 0);
  return 0;
}

void AdsManager::showInterstatial() {
  const std::size_t count = interstatial_adunit_array.size();
  const int i = rotationIndex(save::kInterstitialUnit, count);
  // Logged before any of the checks, so the line appears even when no advert follows.
  log("show ads");
  if (count == 0) return;
  const std::string& u = interstatial_adunit_array[static_cast<std::size_t>(i)];
  auto it = interstatialLoaded.find(u);
  // A unit that is not loaded ends the call without moving the rotation: no other unit is tried,
  // and the next call asks for the same one again.
  if (it == interstatialLoaded.end() || !it->second) return;
  if (eng::AdNetwork* net = network()) net->showInterstitial(u);
  // With 3 units the index goes 0, 1, 2, 0. The second test uses the present list size, so a list
  // cut to 2 units after set-up still wraps from 1 to 0 although the stored last index is 2.
  const bool last = i >= no_of_interstatial_ids || static_cast<std::size_t>(i) + 1 >= count;
  save::set(Prefs(*this), save::kInterstitialUnit, last ? 0 : i + 1);
}

// Works like showInterstatial() with its own list, flags and saved index, so the two rotations do
// not disturb each other. The loaded flag is not cleared here but in rewardedAdDismissed().
void AdsManager::showRewardedVideo() {
  const std::size_t count = rewarded_adunit_array.size();
  const int i = rotationIndex(save::kRewardedUnit, count);
  if (count == 0) return;
  const std::string& u = rewarded_adunit_array[static_cast<std::size_t>(i)];
  auto it = rewardedLoaded.find(u);
  if (it == rewardedLoaded.end() || !it->second) return;
  if (eng::AdNetwork* net = network()) net->showRewardedVideo(u);
  const bool last = i >= no_of_rewarded_ids || static_cast<std::size_t>(i) + 1 >= count;
  save::set(Prefs(*this), save::kRewardedUnit, last ? 0 : i + 1);
}

// A stored banner index outside the list falls back to the first unit.
std::string AdsManager::bannerUnit() const {
  if (banner_adunit_array.empty()) return {};
  if (banner_id < 0 || static_cast<std::size_t>(banner_id) >= banner_adunit_array.size())
    return banner_adunit_array.front();
  return banner_adunit_array[static_cast<std::size_t>(banner_id)];
}

void AdsManager::showBottomBanner() {
  if (eng::AdNetwork* net = network()) {
    // Resolved once, so that both calls name the same unit; the banner is created before it is
    // shown.
    const std::string unit = bannerUnit();
    net->createBanner(unit, eng::BannerPosition::BottomCentre);
    net->showBanner(unit, true);
  }
}

void AdsManager::showTopBanner() {
  if (eng::AdNetwork* net = network()) {
    const std::string unit = bannerUnit();
    net->createBanner(unit, eng::BannerPosition::TopCentre);
    net->showBanner(unit, true);
  }
}

void AdsManager::hideBanner() {
  if (eng::AdNetwork* net = network()) net->showBanner(bannerUnit(), false);
}

void AdsManager::destroyBanner() {
  if (eng::AdNetwork* net = network()) net->destroyBanner(bannerUnit());
}

// A spacing below 1 would divide by zero: the press is counted and no advert
// is shown.
void AdsManager::showAdOnMainMenuPlayButton(int j) {
  eng::SaveStore& prefs = Prefs(*this);
  const int c = save::get(prefs, save::kMenuPlayPresses);
  save::set(prefs, save::kMenuPlayPresses, nextCount(c));
  // Tests the count from before this press: with j = 3, counts 0, 3 and 6 lead to an advert, so a
  // counter at 0 gives one on the very first press.
  if (j >= 1 && c % j == 0) showInterstatial();
}

// Same spacing rule as the main menu button, but with a separate counter, so presses on one do not
// bring the other's advert closer.
void AdsManager::showAdOnVehicleSelectionPlayButton(int j) {
  eng::SaveStore& prefs = Prefs(*this);
  const int c = save::get(prefs, save::kBriefingPlayPresses);
  save::set(prefs, save::kBriefingPlayPresses, nextCount(c));
  if (j >= 1 && c % j == 0) showInterstatial();
}

// An id outside the unit lists simply gains an entry here; the show methods look up only ids from
// their lists, so it is never shown.
void AdsManager::interstatialAdLoaded(const std::string& adUnit) { interstatialLoaded[adUnit] = true; }
void AdsManager::interstatialAdDismissed(const std::string& adUnit) { interstatialLoaded[adUnit] = false; }
void AdsManager::rewardedAdLoaded(const std::string& adUnit) { rewardedLoaded[adUnit] = true; }
void AdsManager::rewardedAdDismissed(const std::string& adUnit) { rewardedLoaded[adUnit] = false; }

// Built once, on the first call. Only the methods listed can be found by name through this table;
// the loaded and dismissed handlers are not among them.
const eng::MethodTable& AdsManager::methodTable() {
  static const eng::MethodTable t{
      eng::method("showInterstatial", &AdsManager::showInterstatial),
      eng::method("showRewardedVideo", &AdsManager::showRewardedVideo),
      eng::method("showBottomBanner", &AdsManager::showBottomBanner),
      eng::method("showTopBanner", &AdsManager::showTopBanner),
      eng::method("hideBanner", &AdsManager::hideBanner),
      eng::method("destroyBanner", &AdsManager::destroyBanner),
      eng::method("showAdOnMainMenuPlayButton", &AdsManager::showAdOnMainMenuPlayButton),
      eng::method("showAdOnVehicleSelectionPlayButton", &AdsManager::showAdOnVehicleSelectionPlayButton),
  };
  return t;
}

}  // namespace game
