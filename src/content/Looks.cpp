#include "content/Looks.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "content/Reader.h"

namespace content {

namespace {

constexpr FloatRange kUnit{0.0, 1.0};

Rgb readRgb(const Value& v) {
  const std::vector<Value> parts = v.asArray(SizeRange{3, 3});
  return {static_cast<float>(parts[0].asNumber(kUnit)), static_cast<float>(parts[1].asNumber(kUnit)),
          static_cast<float>(parts[2].asNumber(kUnit))};
}

Rgb rgb(Fields& f, std::string_view key) { return readRgb(f.required(key)); }

// A word out of a fixed set; anything else is named in the error with the set.
std::string oneOf(Fields& f, std::string_view key, std::initializer_list<const char*> words,
                  std::optional<std::string> fallback = std::nullopt) {
  std::optional<std::string> word = fallback ? f.optionalString(key) : std::optional(f.string(key));
  if (!word) return *fallback;
  if (std::none_of(words.begin(), words.end(), [&](const char* w) { return *word == w; })) {
    std::string list;
    for (const char* w : words) list += (list.empty() ? "" : ", ") + inQuotes(w);
    f.required(key).fail("expected one of " + list + ", found " + inQuotes(*word));
  }
  return *word;
}

WeaponShape readWeaponShape(const Value& v) {
  return v.asObject([](Fields& f) {
    WeaponShape w;
    w.frame = oneOf(f, "frame", {"rifle", "carbine", "smg", "shotgun", "mg", "sniper", "pistol"});
    w.length = static_cast<float>(f.number("length", {0.1, 2.5}));
    w.bulk = static_cast<float>(f.number("bulk", {0.02, 0.5}));
    w.metal = rgb(f, "metal");
    w.furniture = rgb(f, "furniture");
    w.magazine = oneOf(f, "magazine", {"curved", "straight", "box", "drum", "none"}, "straight");
    w.butt = oneOf(f, "butt", {"fixed", "skeleton", "none"}, "fixed");
    w.sight = oneOf(f, "sight", {"iron", "dot", "scope"}, "iron");
    w.bipod = f.optionalBoolean("bipod").value_or(false);
    w.muzzleBrake = f.optionalBoolean("muzzleBrake").value_or(false);
    return w;
  });
}

SoldierLook readSoldier(const Value& v) {
  return v.asObject([](Fields& f) {
    SoldierLook s;
    s.uniform = rgb(f, "uniform");
    s.trousers = f.optional("trousers") ? rgb(f, "trousers") : s.uniform;
    s.vest = rgb(f, "vest");
    s.skin = rgb(f, "skin");
    s.headgear = oneOf(f, "headgear", {"helmet", "cap", "beret", "boonie", "hood", "hardhat", "flight", "none"});
    s.headgearColour = rgb(f, "headgearColor");
    s.boots = rgb(f, "boots");
    s.hands = f.optional("hands") ? rgb(f, "hands") : s.skin;
    s.accent = rgb(f, "accent");
    s.vestKind = oneOf(f, "vestKind", {"plate", "webbing", "heavy", "coat", "hivis", "none"});
    s.face = oneOf(f, "face", {"bare", "mask", "goggles", "shades"}, "bare");
    s.pack = oneOf(f, "pack", {"none", "backpack", "radio"}, "none");
    s.armband = f.optionalBoolean("armband").value_or(false);
    s.height = static_cast<float>(f.optionalNumber("height", {0.7, 1.3}).value_or(1.0));
    s.bulk = static_cast<float>(f.optionalNumber("bulk", {0.7, 1.5}).value_or(1.0));
    s.weapon = f.string("weapon");
    return s;
  });
}

Terrain readTerrain(const Value& v) {
  return v.asObject([](Fields& f) {
    Terrain t;
    t.ground = rgb(f, "ground");
    t.patches = rgb(f, "patches");
    t.hills = rgb(f, "hills");
    t.rock = rgb(f, "rock");
    t.foliage = rgb(f, "foliage");
    t.pattern = f.string("pattern");
    t.trees = oneOf(f, "trees", {"pine", "broadleaf", "none"});
    t.hillHeight = static_cast<float>(f.number("hillHeight", {0.0, 80.0}));
    t.sky = f.object("sky", [](Fields& s) {
      Sky sky;
      sky.zenith = rgb(s, "zenith");
      sky.horizon = rgb(s, "horizon");
      sky.sun = rgb(s, "sun");
      sky.sunYaw = static_cast<float>(s.number("sunYaw", {-360.0, 360.0}));
      sky.sunPitch = static_cast<float>(s.number("sunPitch", {0.0, 90.0}));
      return sky;
    });
    f.object("fog", [&](Fields& g) {
      t.fog = rgb(g, "color");
      t.fogStart = static_cast<float>(g.number("start", {0.0, 2000.0}));
      t.fogEnd = static_cast<float>(g.number("end", {1.0, 4000.0}));
      if (t.fogEnd <= t.fogStart) g.required("end").fail("the fog must end further than it starts");
    });
    t.air = oneOf(f, "air", {"snow", "dust", "none"});
    return t;
  });
}

template <class T, class Read>
std::map<std::string, T> readNamed(Fields& f, std::string_view key, Read read) {
  std::map<std::string, T> out;
  for (const auto& [name, value] : f.entries(key, SizeRange{1, 64})) out.emplace(name, read(value));
  return out;
}

}  // namespace

Looks readLooks(const Value& root) {
  return root.asObject([](Fields& f) {
    Looks looks;
    looks.weapons = readNamed<WeaponShape>(f, "weapons", readWeaponShape);
    looks.soldiers = readNamed<SoldierLook>(f, "soldiers", readSoldier);
    looks.terrains = readNamed<Terrain>(f, "terrains", readTerrain);
    for (const auto& [name, soldier] : looks.soldiers)
      if (!looks.weapons.count(soldier.weapon))
        f.required("soldiers").fail(name + ": no weapon shape " + inQuotes(soldier.weapon));
    return looks;
  });
}

}  // namespace content
