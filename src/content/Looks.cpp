/*
 * Turns looks.json and places.json into one Looks, in two passes. Each small reader maps one JSON
 * object to one struct and is handed to the field helpers as a callback, so nested objects and
 * lists reuse the same readers. readLooks makes a new Looks with the soldiers, terrains, styles
 * and water; readPlaces then fills in the places and the menu scene. Names of styles, terrains and
 * weapons are kept as plain strings here, without a look at whether they exist.
 */
#include "content/Looks.h"

#include "content/Reader.h"

#include <algorithm>

namespace content {

namespace {

Rgb rgb(Fields& f, std::string_view key) { return readRgb(f.required(key)); }

SoldierLook readSoldier(const Value& v) {
  return v.asObject([](Fields& f) {
    SoldierLook s;
    s.uniform = rgb(f, "uniform");
    // Missing trousers take the uniform's colour, and missing hands take the skin's further down,
    // so those two must be read first.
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
    t.road = rgb(f, "road");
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
    // The fog has no struct of its own: its values go straight into the terrain, which is why this
    // callback captures by reference and returns nothing.
    f.object("fog", [&](Fields& g) {
      t.fog = rgb(g, "color");
      t.fogStart = static_cast<float>(g.number("start", {0.0, 2000.0}));
      t.fogEnd = static_cast<float>(g.number("end", {1.0, 4000.0}));
      // The two ranges alone would allow a start of 2000 with an end of 1. Equal distances are
      // refused as well, so fogEnd - fogStart is always above zero.
      if (t.fogEnd <= t.fogStart) g.required("end").fail("the fog must end further than it starts");
    });
    t.air = oneOf(f, "air", {"snow", "dust", "none"});
    return t;
  });
}

BlockStyle readStyle(const Value& v) {
  return v.asObject([](Fields& f) {
    BlockStyle b;
    b.kind = oneOf(f, "kind",
                   {"cabin", "house", "barracks", "hangar", "bunker", "logs", "stone", "concrete", "brick", "sandbags",
                    "wood", "crates", "barrels", "barrier"});
    b.main = rgb(f, "main");
    b.second = rgb(f, "second");
    b.trim = rgb(f, "trim");
    return b;
  });
}

Point readPoint(const Value& v) {
  // The array must hold exactly two numbers, x and then z, which makes both indexes below valid.
  const std::vector<Value> xz = v.asArray(SizeRange{2, 2});
  return {static_cast<float>(xz[0].asNumber({-1000, 1000})), static_cast<float>(xz[1].asNumber({-1000, 1000}))};
}

Strip readStrip(const Value& v) {
  return v.asObject([](Fields& f) {
    Strip s;
    // Two points are the least that form a segment; stripTouches walks the points in pairs and
    // would find nothing to test in a single one.
    s.points = f.arrayOf("points", SizeRange{2, 32}, readPoint);
    s.width = static_cast<float>(f.number("width", {0.5, 40}));
    return s;
  });
}

SetPiece readPiece(const Value& v) {
  return v.asObject([](Fields& f) {
    SetPiece p;
    p.kind = oneOf(f, "kind", {"camp", "depot", "vehicle", "pond"});
    p.at = readPoint(f.required("at"));
    p.yaw = static_cast<float>(f.optionalNumber("yaw", {-360, 360}).value_or(0));
    // Without a size the piece keeps the default of SetPiece.
    if (f.optional("size")) p.size = readPoint(f.required("size"));
    return p;
  });
}

// Reads the object under `key` into a map from each entry's name to what `read` makes of its
// value. Should a name come twice, emplace keeps the first.
template <class T, class Read>
std::map<std::string, T> readNamed(Fields& f, std::string_view key, Read read) {
  std::map<std::string, T> out;
  for (const auto& [name, value] : f.entries(key, SizeRange{1, 64})) out.emplace(name, read(value));
  return out;
}

}  // namespace

// Never fails: a number outside the list is moved to the nearest end, so with 16 places 0 gives
// the first and 20 the last. With no places loaded it returns an empty Place, static so that the
// reference stays valid. A reference into the list does not outlive another readPlaces on the same
// Looks.
const Place& Looks::place(int number) const {
  static const Place kNone;
  if (places.empty()) return kNone;
  const auto i = static_cast<std::size_t>(std::clamp(number, 1, static_cast<int>(places.size())) - 1);
  return places[i];
}

namespace {

// `number` serves only as the seed of a place that states none, so that missions without a seed
// still differ from each other.
Place readPlace(Fields& p, int number) {
  Place place;
  place.buildings = p.string("buildings");
  place.walls = p.string("walls");
  place.towers = p.string("towers");
  place.perimeter = p.string("perimeter");
  place.covers = p.strings("covers", SizeRange{1, 8});
  if (p.optional("roads")) place.roads = p.arrayOf("roads", SizeRange{0, 16}, readStrip);
  if (p.optional("rivers")) place.rivers = p.arrayOf("rivers", SizeRange{0, 4}, readStrip);
  if (p.optional("pieces")) place.pieces = p.arrayOf("pieces", SizeRange{0, 32}, readPiece);
  place.trees = p.optionalInteger("trees", {0, 2000}).value_or(0);
  place.rocks = p.optionalInteger("rocks", {0, 2000}).value_or(0);
  place.seed = p.optionalInteger("seed", {0, 1000000}).value_or(number);
  return place;
}

}  // namespace

void readPlaces(const Value& root, Looks& looks) {
  root.asObject([&](Fields& f) {
    std::vector<Value> list = f.array("missions", SizeRange{1, 100});
    // Reading again replaces the earlier places instead of adding to them.
    looks.places.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
      looks.places.push_back(list[i].asObject([&](Fields& p) {
        // A place is later found by its position alone, so the stated number must match it: the
        // entry at index 2 has to say mission 3. This catches a place left out or swapped.
        if (p.integer("mission", {1, 100}) != static_cast<int>(i) + 1)
          p.required("mission").fail("expected mission " + std::to_string(i + 1) + " here (the places go in order)");
        return readPlace(p, static_cast<int>(i) + 1);
      }));
    }
    looks.menu = f.object("menu", [](Fields& m) {
      MenuPlace menu;
      menu.terrain = m.string("terrain");
      menu.size = readPoint(m.required("size"));
      menu.at = readPoint(m.required("at"));
      menu.blocks = m.arrayOf("blocks", SizeRange{0, 64}, readArenaBlock);
      // The menu's surroundings use the same format as a mission's. The number 0 gives them a
      // default seed that no mission gets by default.
      menu.place = m.object("place", [](Fields& p) { return readPlace(p, 0); });
      return menu;
    });
  });
}

Looks readLooks(const Value& root) {
  return root.asObject([](Fields& f) {
    // The places and the menu scene stay at their defaults until readPlaces is given this object.
    Looks looks;
    looks.soldiers = readNamed<SoldierLook>(f, "soldiers", readSoldier);
    looks.terrains = readNamed<Terrain>(f, "terrains", readTerrain);
    looks.styles = readNamed<BlockStyle>(f, "styles", readStyle);
    looks.water = rgb(f, "water");
    return looks;
  });
}

}  // namespace content
