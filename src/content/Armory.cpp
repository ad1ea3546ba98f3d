#include "content/Armory.h"

#include "content/Reader.h"

#include <set>

namespace content {

namespace {

constexpr SizeRange kWeapons{1, 64};
constexpr IntRange kPrice{0, 10000000};
constexpr IntRange kRating{0, 100};
constexpr IntRange kIconPixels{1, 2048};
constexpr IntRange kGrant{0, 99};

WeaponIcon readIcon(const Value& v) {
  return v.asObject([](Fields& f) {
    WeaponIcon icon;
    icon.sprite = f.string("sprite");
    icon.width = f.integer("width", kIconPixels);
    icon.height = f.integer("height", kIconPixels);
    return icon;
  });
}

Weapon readWeapon(const Value& v) {
  return v.asObject([](Fields& f) {
    Weapon w;
    w.id = f.integer("id", {0, 9999});
    w.name = f.string("name");
    w.price = f.integer("price", kPrice);
    std::vector<Value> ratings = f.array("ratings", SizeRange{4, 4});
    for (std::size_t k = 0; k < 4; ++k) w.ratings[k] = ratings[k].asInt(kRating);
    w.icon = readIcon(f.required("icon"));
    return w;
  });
}

}  // namespace

Armory readArmory(const Value& root) {
  return root.asObject([](Fields& f) {
    Armory armory;
    Value list = f.required("weapons");
    armory.weapons = list.asArrayOf(kWeapons, readWeapon);
    std::vector<Value> elements = list.asArray(kWeapons);
    std::set<int> ids;
    for (std::size_t i = 0; i < armory.weapons.size(); ++i) {
      const int id = armory.weapons[i].id;
      if (!ids.insert(id).second) elements[i].fail("weapon id " + std::to_string(id) + " is used twice");
    }
    if (armory.weapons.front().id != 0) {
      elements.front().fail("the first weapon must have id 0 (the mission-1 reward owns and equips it)");
    }
    f.object("firstRunGrant", [&](Fields& g) {
      armory.grenades = g.integer("grenades", kGrant);
      armory.medkits = g.integer("medkits", kGrant);
    });
    return armory;
  });
}

}  // namespace content
