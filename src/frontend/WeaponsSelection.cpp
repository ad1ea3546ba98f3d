/*
 * Browses, sells and equips the weapon at WeaponID, the index that the browsing, buying and
 * equipping methods share. UpdateWeapon redraws the texts, bars and buttons from the save store,
 * so it runs after each change. A purchase starts in BuyWeapon, which either takes coins or opens
 * the gold-brick offer; accepting the offer runs BuyWithGold, which turns bricks into coins and
 * calls BuyWeapon again inside its own transaction.
 */
#include "frontend/WeaponsSelection.h"

#include <cstdint>

#include "frontend/FrontServices.h"
#include "frontend/SoundsManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Localization.h"
#include "state/MyCoinManager.h"
#include "state/Prefs.h"

namespace game {

namespace {

template <class W>
void showWidget(const eng::Ref<W>& w, bool on) {
  if (W* widget = w.get()) widget->object().setActive(on);
}

void setText(const eng::Ref<eng::ui::Text>& label, std::string text) {
  if (eng::ui::Text* t = label.get()) t->text = std::move(text);
}

// The question of the gold-brick offer, in the chosen language.
std::string goldQuestion(const eng::Component& from, int bricks) {
  return eng::ui::fillIn(eng::ui::localized(from, "armory.goldQuestion", "Do you want to use {0} Gold Bricks ?"), "0",
                         std::to_string(bricks));
}

}  // namespace

// Adding 99 before dividing rounds up: 250 gives 349 / 100 = 3 bricks, and exactly 200 gives 299 /
// 100 = 2. The sum is made in 64 bits so that a shortfall near the int limit cannot overflow.
int goldBricksFor(int shortfall) {
  if (shortfall <= 0) return 0;
  return static_cast<int>((static_cast<std::int64_t>(shortfall) + WeaponsSelection::kCoinsPerBrick - 1) /
                          WeaponsSelection::kCoinsPerBrick);
}

// Until a price is stored, the configured one is the default, so a weapon configured at 0 counts
// as owned from the start. This overwrites weaponPrice, after which the configured value is no
// longer held here.
int WeaponsSelection::Weapons::Price(const eng::SaveStore& store) {
  weaponPrice = save::get(store, save::kWeaponPrice.at(weaponID).orElse(weaponPrice));
  return weaponPrice;
}

void WeaponsSelection::Weapons::SetPrice(eng::SaveStore& store, int value) {
  weaponPrice = value;
  save::set(store, save::kWeaponPrice.at(weaponID), value);
}

// The shorter of the two lists sets the limit, so an index below count() is valid in both Models
// and _Weapons.
int WeaponsSelection::count() const {
  return static_cast<int>(std::min(Models.size(), _Weapons.size()));
}

void WeaponsSelection::showModel(int index, bool on) {
  if (index >= 0 && index < static_cast<int>(Models.size())) show(Models[static_cast<std::size_t>(index)], on);
}

void WeaponsSelection::start() {
  WeaponID = save::get(Prefs(*this), save::kEquippedWeapon);
  // An "Equiped" outside the table (a damaged save) starts on weapon 0, the
  // weapon an empty save equips; the key itself is left for the player to change.
  if (WeaponID < 0 || WeaponID >= count()) WeaponID = 0;
  EquipeExplosives();
  showModel(WeaponID, true);
  show(weaponsParent, true);
  UpdateWeapon();
  setMusicVolume(0.5f);
}

void WeaponsSelection::onEnable() { startSequence(wait_CP()); }

// Leaving the armory, however it happens, withdraws an open gold-brick
// offer: it is never found open again on coming back.
void WeaponsSelection::onDisable() { show(BuyWithGoldDlg, false); }

bool WeaponsSelection::offerOpen() const {
  const eng::GameObject* dialog = BuyWithGoldDlg.get();
  return dialog && dialog->activeSelf();
}

eng::Sequence WeaponsSelection::wait_CP() {
  co_await eng::wait(0.1);
  show(cp, true);
}

// Gives the starting grenades and medkits once. The amounts are set, not added, so a second run
// would reset the player's stock; the flag prevents that and is written in the same transaction as
// the grant.
void WeaponsSelection::EquipeExplosives() {
  eng::SaveStore& prefs = Prefs(*this);
  if (save::get(prefs, save::kFirstRunGrantGiven) == 1) return;
  log("Explosive Assigned");
  prefs.transaction([&] {
    save::set(prefs, save::kGrenades, GrenadeAmount);
    save::set(prefs, save::kMedkits, MediKitAmmount);
    save::set(prefs, save::kFirstRunGrantGiven, 1);
  });
}

void WeaponsSelection::UpdateWeapon() {
  if (WeaponID < 0 || WeaponID >= count()) return;
  eng::SaveStore& prefs = Prefs(*this);
  Weapons& w = _Weapons[static_cast<std::size_t>(WeaponID)];
  setText(WeaponName, w.weaponName);
  const int price = w.Price(prefs);
  setText(WeaponPrice, std::to_string(price));
  for (std::size_t k = 0; k < 4; ++k) {
    // A weapon with fewer than four ratings shows 0 for the missing ones. A level of 75 reads "75
    // %" and fills the bar to 0.75.
    const int level = k < w.weaponLevel.size() ? w.weaponLevel[k] : 0;
    if (k < WeaponLevels.size()) setText(WeaponLevels[k], std::to_string(level) + " %");
    if (k < WeaponLevels_Bar.size())
      if (eng::ui::Image* bar = WeaponLevels_Bar[k].get()) bar->fillAmount = static_cast<float>(level) / 100.0f;
  }
  // A price still to be paid leaves only the buy button. An owned weapon shows either equip or
  // play, never both.
  if (price != 0) {
    showWidget(BuyButton, true);
    showWidget(EquipeButton, false);
    showWidget(PlayButton, false);
    return;
  }
  setText(WeaponPrice, "0000");
  showWidget(BuyButton, false);
  // Compared with the saved key, not with the fallback chosen in start: after a damaged save, an
  // owned weapon 0 shows equip until the player equips it.
  const bool equipped = save::get(prefs, save::kEquippedWeapon) == WeaponID;
  showWidget(EquipeButton, !equipped);
  showWidget(PlayButton, equipped);
}

void WeaponsSelection::OnNext() {
  if (SoundsManager* s = SoundsManager::Instance) s->PlayWeapons_Whoosh();
  if (count() == 0) return;
  showModel(WeaponID, false);
  // Wraps round: with five weapons, 4 is followed by 0.
  WeaponID = WeaponID < count() - 1 ? WeaponID + 1 : 0;
  showModel(WeaponID, true);
  UpdateWeapon();
  save::set(Prefs(*this), save::kLastWeaponShown, WeaponID);
}

void WeaponsSelection::OnPrevious() {
  if (SoundsManager* s = SoundsManager::Instance) s->PlayWeapons_Whoosh();
  // With an empty table the wrap below would set WeaponID to -1.
  if (count() == 0) return;
  showModel(WeaponID, false);
  WeaponID = WeaponID != 0 ? WeaponID - 1 : count() - 1;
  showModel(WeaponID, true);
  UpdateWeapon();
}

// Has three outcomes: enough coins buy and equip the weapon, coins plus gold at 100 a brick open
// the offer, and anything less only redraws. With price 950, 700 coins and 3 gold, 700 + 300
// covers the price, the shortfall is 250 and the offer is 3 bricks. The offer never asks for more
// gold than the player has, because the same sum decides whether it is made.
void WeaponsSelection::BuyWeapon() {
  PlayButtonSound();
  MyCoinManager* wallet = MyCoinManager::Instance;
  if (!wallet || WeaponID < 0 || WeaponID >= count()) return;
  eng::SaveStore& prefs = Prefs(*this);
  Weapons& w = _Weapons[static_cast<std::size_t>(WeaponID)];
  const int p = w.Price(prefs);
  const int c = wallet->GetCoins();
  const int g = wallet->GetGold();
  if (c >= p) {
    // Paying, owning and equipping are one action; bought with gold bricks, it is part
    // of that purchase's transaction.
    auto pay = [&] {
      wallet->AddCoins(-std::int64_t{p});
      w.SetPrice(prefs, 0);
      EquipeWeapon();
    };
    if (prefs.inTransaction()) {
      pay();
    } else {
      prefs.transaction(pay);
    }
    if (const eng::GameObject* effect = BuyParticle.get()) {
      eng::GameObject& copy = engine().instantiate(*effect, weaponsParent.get());
      copy.setName("BuyEffect");
      copy.setActive(true);
    }
    if (SoundsManager* s = SoundsManager::Instance) s->Play_BuySound();
    log("Done");
  } else if (static_cast<std::int64_t>(c) + std::int64_t{kCoinsPerBrick} * g >= p) {
    const int shortfall = p - c;
    const int bricks = goldBricksFor(shortfall);
    save::set(prefs, save::kGoldConversion, bricks);
    // Remembered so that BuyWithGold can refuse if another weapon is on show by then.
    offeredWeapon_ = WeaponID;
    show(BuyWithGoldDlg, true);
    show(weaponsParent, false);
    setText(GoldNeeded_Text, goldQuestion(*this, bricks));
    log(std::to_string(shortfall) + "__Coins Needed");
    log(std::to_string(bricks) + "__Gold Needed");
  }
  UpdateWeapon();
}

void WeaponsSelection::BuyWithGold() {
  MyCoinManager* wallet = MyCoinManager::Instance;
  // Only the offer on show pays, and only for the weapon it was made for; the
  // bricks' gold goes only with that purchase, in the same transaction.
  const bool forThisWeapon = offerOpen() && offeredWeapon_ == WeaponID && WeaponID >= 0 && WeaponID < count();
  if (wallet && forThisWeapon) {
    eng::SaveStore& prefs = Prefs(*this);
    Weapons& w = _Weapons[static_cast<std::size_t>(WeaponID)];
    prefs.transaction([&] {
      // Read before BuyWeapon runs, because that call can store a new brick count if the coins
      // still fall short. For 3 bricks, 700 coins become 1000, a price of 950 leaves 50, and 3
      // gold are then taken.
      const std::int64_t bricks = save::get(prefs, save::kGoldConversion);
      wallet->AddCoins(kCoinsPerBrick * bricks);
      const bool unowned = w.Price(prefs) != 0;
      BuyWeapon();
      // BuyWeapon returns no result, so a price that went from nonzero to 0 is the sign that the
      // purchase happened.
      if (unowned && w.Price(prefs) == 0) {
        wallet->AddGold(-bricks);
      } else {
        // Nothing was bought (the weapon was owned already, or the coins fell
        // short after all): the bricks' coins go back and no gold is taken.
        wallet->AddCoins(-kCoinsPerBrick * bricks);
      }
    });
  }
  // Runs whether or not anything was bought, and also closes an offer that BuyWeapon may have
  // reopened above.
  show(BuyWithGoldDlg, false);
  show(weaponsParent, true);
}

void WeaponsSelection::EquipeWeapon() {
  PlayButtonSound();
  eng::SaveStore& prefs = Prefs(*this);
  save::set(prefs, save::kEquippedWeapon, WeaponID);
  save::set(prefs, save::kArmoryWeaponEquipped, 1);
  // The saved key now equals WeaponID, so for an owned weapon the redraw swaps equip for play.
  UpdateWeapon();
}

void WeaponsSelection::OpenNextScreen() {
  PlayButtonSound();
  eng::SaveStore& prefs = Prefs(*this);
  // SelectionPannel::OpenWeapons sets this flag on its way here. Clearing it makes the return to
  // the briefing happen once; a later visit from elsewhere leads to the mission map.
  if (save::get(prefs, save::kBriefingOpen) == 1) {
    save::set(prefs, save::kBriefingOpen, 0);
    show(SelectionPannel, true);
  } else {
    show(MissionScreen, true);
  }
  show(weaponsParent, false);
  object().setActive(false);
}

void WeaponsSelection::PlayButtonSound() { playButtonClick(); }

const eng::MethodTable& WeaponsSelection::methodTable() {
  static const eng::MethodTable t{
      eng::method("OnNext", &WeaponsSelection::OnNext),
      eng::method("OnPrevious", &WeaponsSelection::OnPrevious),
      eng::method("BuyWeapon", &WeaponsSelection::BuyWeapon),
      eng::method("BuyWithGold", &WeaponsSelection::BuyWithGold),
      eng::method("EquipeWeapon", &WeaponsSelection::EquipeWeapon),
      eng::method("EquipeExplosives", &WeaponsSelection::EquipeExplosives),
      eng::method("OpenNextScreen", &WeaponsSelection::OpenNextScreen),
      eng::method("PlayButtonSound", &WeaponsSelection::PlayButtonSound),
  };
  return t;
}

}  // namespace game
