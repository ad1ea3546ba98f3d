// The campaign bot in the menu scene: the first-run panels, the armory, the
// mission map and the briefing panel, read and pressed as a player would.
#include <algorithm>
#include <sstream>

#include "runner/AutoplayParts.h"

namespace runner::autoplay {

namespace {

constexpr int kMedkitPrice = 15;   // gold for three, on the briefing panel
constexpr int kGrenadePrice = 10;  // gold for three
constexpr int kWantMedkits = 3;
constexpr int kWantGrenades = 3;
constexpr int kMissionCharge = 5;  // energy
constexpr int kCoinsPerBrick = 100;
constexpr int kCarouselLimit = 40;  // presses before the bot stops looking for a weapon

const std::string kArmory = "Canvas/WeaponsScreen";
const std::string kBriefing = "Canvas/SelectionPannel";
const std::string kMap = "Canvas/MissionsScreen";

// The wording and order must match the format readAutoplayLine scans for: a changed word or comma
// here makes the line unreadable there. What follows "on " is taken as the thing bought.
std::string spending(int coins, int gold, int energy, const std::string& what) {
  std::ostringstream line;
  line << "Autoplay spends " << coins << " coins, " << gold << " gold and " << energy << " energy on " << what;
  return line.str();
}

}  // namespace

MenuPlayer::MenuPlayer(eng::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

// Drops what belongs to one visit of the menu scene. The weapons seen, those blamed for losses and
// the mission chosen are not touched, so what was learnt in one visit still counts in the next.
void MenuPlayer::enterScene() {
  scanned_ = false;
  firstShown_.clear();
  scanSteps_ = 0;
  seekSteps_ = 0;
  buying_.reset();
  leaveArmory_ = false;
  briefingArmoryTried_ = false;
  playPressed_ = false;
}

void MenuPlayer::say(const std::string& line) { out_ << line << '\n' << std::flush; }

int MenuPlayer::balance(std::string_view counter) const {
  return numberAt(engine_, "Canvas/Counters/" + std::string(counter) + "/Value").value_or(0);
}

// A press that succeeds ends the turn, so the screen is read afresh before the next decision. Once
// the mission's Play is pressed nothing more happens until enterScene.
void MenuPlayer::act() {
  if (playPressed_ || visible(engine_, "Canvas/LoadingScreen")) return;
  // The first-run panels lie over the menu: accept the privacy terms and keep the language.
  if (press(engine_, "Canvas/GdprSettings/Accept")) return;
  if (press(engine_, "Canvas/Languages/OK")) return;
  if (visible(engine_, kArmory)) return armory();
  if (visible(engine_, kBriefing)) return briefing();
  if (visible(engine_, kMap)) return map();
  press(engine_, "Canvas/MainScreen/Play");
}

// Marks the weapon in hand as not to be used again, but just when another owned weapon without
// blame is known. With none, nothing is marked and false tells Autoplay::result to restart with
// the same weapon.
bool MenuPlayer::blameEquipped() {
  const std::string current = equipped();
  for (const auto& [name, info] : weapons_) {
    if (info.owned && name != current && !blamed_.count(name)) {
      blamed_.insert(current);
      return true;
    }
  }
  return false;
}

// Picks the affordable weapon with the highest rating above the equipped one, the cheaper one on a
// tie. A blamed or unknown weapon in hand counts as 0, so a weaker one may replace it. Gold counts
// towards the price: 1200 coins and 5 gold reach 1700.
std::optional<std::string> MenuPlayer::upgradeTarget() const {
  const auto equippedInfo = weapons_.find(equipped());
  const int current = equippedInfo == weapons_.end() || blamed_.count(equipped()) ? 0 : equippedInfo->second.rating;
  const int funds = balance("Coins") + kCoinsPerBrick * balance("Gold");
  std::optional<std::string> best;
  int bestRating = current;
  int bestPrice = 0;
  for (const auto& [name, info] : weapons_) {
    if (info.owned || info.price <= 0 || info.price > funds || blamed_.count(name)) continue;
    if (info.rating > bestRating || (best && info.rating == bestRating && info.price < bestPrice)) {
      best = name;
      bestRating = info.rating;
      bestPrice = info.price;
    }
  }
  return best;
}

void MenuPlayer::armory() {
  const std::string name = textAt(engine_, kArmory + "/Info/Name");
  const std::string priceText = textAt(engine_, kArmory + "/Info/Price");
  // Wait until both texts are filled: below, a price without a number counts as 0 and marks the
  // weapon as owned.
  if (name.empty() || priceText.empty()) return;

  if (visible(engine_, kArmory + "/BuyWithGoldDlg")) {
    // The coins fall short and the gold bricks make up the rest: yes when this is the weapon wanted.
    press(engine_, kArmory + "/BuyWithGoldDlg/" + std::string(buying_ == name ? "Yes" : "No"));
    return;
  }

  // What the armory shows of the weapon on the stage.
  WeaponInfo& info = weapons_[name];
  const int price = numberAt(engine_, kArmory + "/Info/Price").value_or(0);
  info.owned = price == 0;
  if (!info.owned) info.price = price;
  // Damage times fire rate, so 6 and 5 give 30; a missing figure makes the rating 0.
  info.rating = numberAt(engine_, kArmory + "/Info/Levels/Damage/Value").value_or(0) *
                numberAt(engine_, kArmory + "/Info/Levels/FireRate/Value").value_or(0);
  if (visible(engine_, kArmory + "/Play")) equipped_ = name;
  // The purchase counts as done when the weapon on the stage shows as owned, not when Buy was
  // pressed.
  if (buying_ && *buying_ == name && info.owned) {
    equipped_ = name;
    buying_.reset();
  }

  // First look along the whole carousel once in each menu visit.
  if (!scanned_) {
    // The first name seen marks the start, and its return ends the round: with three weapons,
    // after three presses. The press limit ends the scan if that name never comes back.
    if (firstShown_.empty()) {
      firstShown_ = name;
    } else if (name == firstShown_) {
      scanned_ = true;
    }
    if (!scanned_ && scanSteps_ < kCarouselLimit) {
      ++scanSteps_;
      press(engine_, kArmory + "/Next");
      return;
    }
    scanned_ = true;
  }

  if (!leaveArmory_ && !buying_) {
    if (std::optional<std::string> want = upgradeTarget()) {
      if (name != *want) {
        // This count is shared with the search for the best owned weapon below. When it runs out
        // the bot stops turning the carousel and goes on to leave.
        if (++seekSteps_ <= kCarouselLimit) {
          press(engine_, kArmory + "/Next");
          return;
        }
      } else if (pressable(engine_, kArmory + "/Buy")) {
        const int coins = balance("Coins");
        const int gold = balance("Gold");
        const int shortfall = std::max(0, info.price - coins);
        // Rounds up to whole bricks. At price 1750 with 1230 coins the shortfall is 520, so 6
        // bricks, and the line reports 1150 coins and 6 gold.
        const int bricks = (shortfall + kCoinsPerBrick - 1) / kCoinsPerBrick;
        if (bricks <= gold) {
          say(spending(info.price - bricks * kCoinsPerBrick, bricks, 0, name));
          // Remembered so that the gold dialog gets a Yes for this weapon, and so that the bot
          // stays in the armory until it is owned.
          buying_ = name;
          press(engine_, kArmory + "/Buy");
          return;
        }
      }
    }
    // The best weapon owned goes into the player's hands.
    std::string best;
    // Starts below 0 so that an owned weapon rated 0 can still be chosen.
    int bestRating = -1;
    for (const auto& [weapon, w] : weapons_) {
      if (w.owned && !blamed_.count(weapon) && w.rating > bestRating) {
        best = weapon;
        bestRating = w.rating;
      }
    }
    if (!best.empty() && best != equipped_) {
      if (name != best) {
        if (++seekSteps_ <= kCarouselLimit) {
          press(engine_, kArmory + "/Next");
          return;
        }
      } else if (press(engine_, kArmory + "/Equip")) {
        equipped_ = best;
        return;
      }
    }
    // Nothing left to buy or equip; later turns go straight to the exit until the briefing opens
    // the armory again.
    leaveArmory_ = true;
  }
  if (buying_) return;  // the purchase is on its way
  if (!press(engine_, kArmory + "/Play")) press(engine_, kArmory + "/Back");
}

void MenuPlayer::map() {
  // The highest mission without a lock: the campaign goes on from there.
  int highest = 0;
  // Buttons are numbered from 1 without gaps, so the first one not visible ends the loop. With 1
  // to 4 unlocked, 4 is chosen.
  for (int n = 1;; ++n) {
    const std::string button = kMap + "/Levels/" + std::to_string(n);
    if (!visible(engine_, button)) break;
    if (!visible(engine_, button + "/Lock")) highest = n;
  }
  if (highest > 0 && press(engine_, kMap + "/Levels/" + std::to_string(highest))) chosen_ = highest;
}

void MenuPlayer::briefing() {
  if (textAt(engine_, kBriefing + "/EnemiesToKill").empty()) return;
  if (!briefingArmoryTried_ && upgradeTarget() && pressable(engine_, kBriefing + "/Armory")) {
    briefingArmoryTried_ = true;
    // Without these resets, an armory already left in this visit would be left again at once, or
    // searched with a used-up count.
    leaveArmory_ = false;
    seekSteps_ = 0;
    press(engine_, kBriefing + "/Armory");
    return;
  }
  const int gold = balance("Gold");
  // Medkits come before grenades, so they get scarce gold first: 20 gold buys medkits, and the 5
  // left are too few for grenades.
  if (balance("Medkits") < kWantMedkits && gold >= kMedkitPrice && pressable(engine_, kBriefing + "/BuyMedkits")) {
    say(spending(0, kMedkitPrice, 0, "3 medkits"));
    press(engine_, kBriefing + "/BuyMedkits");
    return;
  }
  if (balance("Grenades") < kWantGrenades && gold >= kGrenadePrice &&
      pressable(engine_, kBriefing + "/BuyGrenades")) {
    say(spending(0, kGrenadePrice, 0, "3 grenades"));
    press(engine_, kBriefing + "/BuyGrenades");
    return;
  }
  if (!pressable(engine_, kBriefing + "/Play")) return;
  say(spending(0, 0, kMissionCharge, "mission " + std::to_string(chosen_)));
  playPressed_ = press(engine_, kBriefing + "/Play");
}

}  // namespace runner::autoplay
