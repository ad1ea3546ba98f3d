/*
 * Turns the weapons document into an Armory, first record by record and then by the rules that
 * hold between records. readArmory has readWeapon read each weapon, with readIcon, readModel and
 * readFigures for its parts; the swap partner shares the last two. The weapons stay beside their
 * source elements at equal indices, so a broken rule is reported where it was broken. Unique ids
 * and names come first, then the first weapon's id and the ratings, and the sniper rifle's id is
 * turned into an index once the list has passed.
 */
#include "content/Armory.h"

#include "content/Reader.h"

#include <cstdio>
#include <set>

namespace content {

namespace {

constexpr SizeRange kWeapons{Armory::kFewestWeapons, Armory::kMostWeapons};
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

WeaponModel readModel(const Value& v) {
  return v.asObject([](Fields& f) {
    WeaponModel m;
    m.frame = oneOf(f, "frame", {"rifle", "carbine", "smg", "shotgun", "mg", "sniper", "pistol"});
    m.length = static_cast<float>(f.number("length", FloatRange{0.1, 2.5}));
    m.bulk = static_cast<float>(f.number("bulk", FloatRange{0.02, 0.5}));
    m.metal = readRgb(f.required("metal"));
    m.furniture = readRgb(f.required("furniture"));
    // From here on the keys are optional. The last argument of oneOf, or value_or, stands in for a
    // missing key and repeats the default in WeaponModel, so the two should change together.
    m.magazine = oneOf(f, "magazine", {"curved", "straight", "box", "drum", "none"}, "straight");
    m.butt = oneOf(f, "butt", {"fixed", "skeleton", "none"}, "fixed");
    m.sight = oneOf(f, "sight", {"iron", "dot", "scope"}, "iron");
    m.bipod = f.optionalBoolean("bipod").value_or(false);
    m.muzzleBrake = f.optionalBoolean("muzzleBrake").value_or(false);
    return m;
  });
}

// Takes the fields of the weapon itself, because the four figures stand beside its name and not in
// an object of their own.
WeaponFigures readFigures(Fields& f) {
  WeaponFigures w;
  w.damage = static_cast<float>(f.number("damage", FloatRange{0, 10000}));
  // The lower bound keeps the interval above zero and so limits a weapon to 50 shots per second.
  w.fireInterval = static_cast<float>(f.number("fireInterval", FloatRange{0.02, 10}));
  w.range = static_cast<float>(f.number("range", FloatRange{1, 5000}));
  w.recoil = static_cast<float>(f.number("recoil", FloatRange{0, 30}));
  return w;
}

Weapon readWeapon(const Value& v) {
  return v.asObject([](Fields& f) {
    Weapon w;
    w.id = f.integer("id", {0, 9999});
    w.name = f.string("name");
    w.shotSound = f.string("shotSound");
    w.price = f.integer("price", kPrice);
    std::vector<Value> ratings = f.array("ratings", SizeRange{4, 4});
    // The size range of exactly four makes each index valid. The order is that of the Rating enum,
    // so entry 1 is kAccuracy.
    for (std::size_t k = 0; k < 4; ++k) w.ratings[k] = ratings[k].asInt(kRating);
    w.icon = readIcon(f.required("icon"));
    w.model = readModel(f.required("model"));
    w.figures = readFigures(f);
    return w;
  });
}

IssuedWeapon readIssued(const Value& v) {
  return v.asObject([](Fields& f) {
    IssuedWeapon w;
    w.name = f.string("name");
    w.shotSound = f.string("shotSound");
    w.model = readModel(f.required("model"));
    w.figures = readFigures(f);
    return w;
  });
}

// What each rating follows, and which way is better.
struct RatedFigure {
  const char* rating;  // the armory row
  const char* figure;  // the figure it follows
  bool higherIsBetter;
  // A pointer to member, so that one loop in checkRatings can read a different figure for each
  // rating.
  float WeaponFigures::*value;
};
// The order must match the Rating enum, since k indexes both this table and Weapon::ratings.
// Recoil and fire interval are better when they are lower.
constexpr RatedFigure kRatedFigures[4] = {
    {"Damage", "damage", true, &WeaponFigures::damage},
    {"Accuracy", "recoil", false, &WeaponFigures::recoil},
    {"Range", "range", true, &WeaponFigures::range},
    {"FireRate", "fire interval", false, &WeaponFigures::fireInterval},
};

std::string figureText(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// A rating must rank two weapons as their figure does: the better figure
// rates higher, equal figures rate the same. Reported at the later weapon.
void checkRatings(const std::vector<Weapon>& weapons, const std::vector<Value>& elements) {
  // Each pair is compared once, with b the later weapon; eleven weapons make 55 pairs of four
  // ratings.
  for (std::size_t b = 1; b < weapons.size(); ++b) {
    for (std::size_t a = 0; a < b; ++a) {
      for (std::size_t k = 0; k < 4; ++k) {
        const RatedFigure& r = kRatedFigures[k];
        const float fa = weapons[a].figures.*r.value, fb = weapons[b].figures.*r.value;
        const int ra = weapons[a].ratings[k], rb = weapons[b].ratings[k];
        // 1 means that weapon b is better, -1 worse, 0 the same. With recoil 2 for a and 1 for b,
        // fb > fa is false and so is higherIsBetter; the two agree, the order is 1, and b must
        // have the higher Accuracy.
        const int figureOrder = fb == fa ? 0 : ((fb > fa) == r.higherIsBetter ? 1 : -1);
        const int ratingOrder = rb == ra ? 0 : (rb > ra ? 1 : -1);
        if (figureOrder == ratingOrder) continue;
        const char* must = figureOrder > 0 ? "above" : figureOrder < 0 ? "below" : "equal to";
        const char* because = figureOrder > 0 ? "better than" : figureOrder < 0 ? "worse than" : "the same as";
        // The element is opened again to reach the single rating at fault, so the message points
        // at entry k and not at the whole weapon.
        elements[b].asObject([&](Fields& f) {
          f.array("ratings", SizeRange{4, 4})[k].fail(
              std::string(r.rating) + " rating " + std::to_string(rb) + " must be " + must + " the " +
              std::to_string(ra) + " of " + inQuotes(weapons[a].name) + ": its " + r.figure + " " + figureText(fb) +
              " is " + because + " " + figureText(fa));
        });
      }
    }
  }
}

}  // namespace

const WeaponModel* Armory::find(const std::string& name) const {
  // The pointer leads into this Armory and ends with it, or when the weapons vector reallocates.
  for (const Weapon& w : weapons)
    if (w.name == name) return &w.model;
  return swapPartner.name == name ? &swapPartner.model : nullptr;
}

Armory readArmory(const Value& root) {
  return root.asObject([](Fields& f) {
    Armory armory;
    Value list = f.required("weapons");
    armory.weapons = list.asArrayOf(kWeapons, readWeapon);
    std::vector<Value> elements = list.asArray(kWeapons);
    std::set<int> ids;
    std::set<std::string> names;
    for (std::size_t i = 0; i < armory.weapons.size(); ++i) {
      const Weapon& w = armory.weapons[i];
      // insert reports false for a value already in the set, so the later of two equal weapons
      // gets the message.
      if (!ids.insert(w.id).second) elements[i].fail("weapon id " + std::to_string(w.id) + " is used twice");
      if (!names.insert(w.name).second) elements[i].fail("weapon name " + inQuotes(w.name) + " is used twice");
    }
    // front() is valid because kWeapons asks for at least six weapons.
    if (armory.weapons.front().id != 0) {
      elements.front().fail("the first weapon must have id 0 (the mission-1 reward owns and equips it)");
    }
    checkRatings(armory.weapons, elements);
    armory.swapPartner = readIssued(f.required("swapPartner"));
    // find looks through the armory weapons first, so a shared name would give the partner the
    // other weapon's model.
    if (names.contains(armory.swapPartner.name))
      f.required("swapPartner").fail("the swap partner " + inQuotes(armory.swapPartner.name) +
                                     " has the name of an armory weapon");
    Value sniper = f.required("sniperRifle");
    const int sniperId = sniper.asInt({0, 9999});
    // The file names the rifle by id, while Armory keeps its index. Ids may have gaps: if the list
    // begins with ids 0, 3 and 7, id 7 becomes index 2. Index 0 is a valid result, hence the
    // separate flag.
    bool found = false;
    for (std::size_t i = 0; i < armory.weapons.size() && !found; ++i)
      if (armory.weapons[i].id == sniperId) {
        armory.sniperRifle = i;
        found = true;
      }
    if (!found) sniper.fail("no armory weapon has id " + std::to_string(sniperId));
    f.object("firstRunGrant", [&](Fields& g) {
      armory.grenades = g.integer("grenades", kGrant);
      armory.medkits = g.integer("medkits", kGrant);
    });
    return armory;
  });
}

}  // namespace content
