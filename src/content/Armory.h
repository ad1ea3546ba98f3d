// The weapon table: every weapon of the game once, with what the armory
// shows of it, what it looks like and how it fights, so that the armory, the
// briefing panel and the mission's weapon slots read the same record. Also
// the armory's own first-run grant of consumables.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace content {

class Value;

// A weapon's picture on the briefing panel: a sprite the window knows and its size in pixels.
struct WeaponIcon {
  std::string sprite;
  int width = 0;
  int height = 0;
};

// How a weapon fights: damage per hit (before the body part's multiplier),
// seconds between shots, reach, and degrees of upward kick per shot.
struct WeaponFigures {
  float damage = 25;
  float fireInterval = 0.25f;
  float range = 150;
  float recoil = 1;
};

// How a weapon looks, as the parameters of its model (models/WeaponModel.h),
// which is the gun in the player's hands, on the armory's stage, in the
// soldiers' hands and on its icons: how it is put together, its length
// (butt to muzzle) and bulk in metres, the colours of its metal and of its
// stock, grips and handguard (wood or polymer), and its fittings.
struct WeaponModel {
  std::string frame = "rifle";     // "rifle", "carbine", "smg", "shotgun", "mg", "sniper" or "pistol"
  float length = 1;
  float bulk = 0.15f;
  std::array<float, 3> metal{0.3f, 0.3f, 0.32f};
  std::array<float, 3> furniture{0.2f, 0.2f, 0.2f};
  std::string magazine = "straight";  // "curved", "straight", "box", "drum" or "none"
  std::string butt = "fixed";         // "fixed", "skeleton" or "none"
  std::string sight = "iron";         // "iron", "dot" or "scope"
  bool bipod = false;
  bool muzzleBrake = false;
};

// The four ratings of the armory, in the order its rows show them; each
// follows one figure (Damage the damage, Accuracy the lack of recoil, Range
// the range, FireRate the shots per second).
enum Rating { kDamage = 0, kAccuracy = 1, kRange = 2, kFireRate = 3 };

// One weapon of the armory, in carousel order. `id` names its price key
// ("WPrice" + id); `price` is the configured price in coins, 0 meaning owned
// from the start; `ratings` are four values in percent.
struct Weapon {
  int id = 0;
  std::string name;
  std::string shotSound;  // names a sound of sounds.json
  int price = 0;
  std::array<int, 4> ratings{};
  WeaponIcon icon;
  WeaponModel model;
  WeaponFigures figures;
};

// A weapon the missions hand out that is not sold: the every-mission swap partner.
struct IssuedWeapon {
  std::string name;
  std::string shotSound;
  WeaponModel model;
  WeaponFigures figures;
};

// The weapon table. Armory weapon n is carried in weapon slot n + 2 and the
// sniper missions swap to slot 7 (armory weapon 5), below the sniper rifle's
// slot 13, so the armory holds 6 to 11 weapons; ids are distinct, weapon 0
// comes first (the mission-1 reward owns and equips index 0 through
// "WPrice0"), names are distinct, and the ratings rank the weapons as their
// figures do.
struct Armory {
  std::vector<Weapon> weapons;
  IssuedWeapon swapPartner;
  std::size_t sniperRifle = 0;  // index into weapons: what the sniper missions start with
  int grenades = 0;
  int medkits = 0;

  static constexpr std::size_t kFewestWeapons = 6;
  static constexpr std::size_t kMostWeapons = 11;

  // The look of the weapon of that name (an armory weapon or the swap
  // partner); null for a name the table does not hold.
  const WeaponModel* find(const std::string& name) const;
};

// Reads weapons.json: {"weapons": [{"id", "name", "shotSound", "price", "ratings": [4],
// "icon": {"sprite", "width", "height"}, "model": {"frame", "length", "bulk",
// "metal": [3], "furniture": [3], and optionally "magazine", "butt", "sight", "bipod",
// "muzzleBrake"}, "damage", "fireInterval", "range", "recoil"},
// ...], "swapPartner": {"name", "shotSound", "model", "damage", ...}, "sniperRifle": <id of
// an armory weapon>, "firstRunGrant": {"grenades", "medkits"}}.
Armory readArmory(const Value& root);

}  // namespace content
