// The armory's weapons and its own first-run grant of consumables.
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

// One weapon of the armory, in carousel order. `id` names its price key
// ("WPrice" + id); `price` is the configured price in coins, 0 meaning owned
// from the start; `ratings` are four values in percent.
struct Weapon {
  int id = 0;
  std::string name;
  int price = 0;
  std::array<int, 4> ratings{};
  WeaponIcon icon;
};

// The weapon table (ids distinct, weapon 0 first because the mission-1
// reward owns and equips index 0 through "WPrice0") and the grenades and
// medkits the armory grants on its first run.
struct Armory {
  std::vector<Weapon> weapons;
  int grenades = 0;
  int medkits = 0;
};

// Reads weapons.json: {"weapons": [{"id", "name", "price", "ratings": [4],
// "icon": {"sprite", "width", "height"}}, ...], "firstRunGrant": {"grenades", "medkits"}}.
Armory readArmory(const Value& root);

}  // namespace content
