// How the game looks, as parameters of the models made from them in code
// (content/looks.json): the people (one look per enemy kind and per kind of
// friendly) and each terrain's palette, sky, fog and air. The weapons' looks
// are in the weapon table.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "content/Missions.h"

namespace content {

class Value;

using Rgb = std::array<float, 3>;

// A person's model (see models/SoldierModel.h).
struct SoldierLook {
  Rgb uniform{}, trousers{}, vest{}, skin{}, headgearColour{}, boots{}, hands{}, accent{};
  std::string headgear = "helmet";  // "helmet", "cap", "beret", "boonie", "hood", "hardhat", "flight" or "none"
  std::string vestKind = "plate";   // "plate", "webbing", "heavy", "coat", "hivis" or "none"
  std::string face = "bare";        // "bare", "mask", "goggles" or "shades"
  std::string pack = "none";        // "none", "backpack" or "radio"
  bool armband = false;
  float height = 1.0f;
  float bulk = 1.0f;
  std::string weapon;  // names a weapon of the weapon table (weapons.json)
};

struct Sky {
  Rgb zenith{}, horizon{}, sun{};
  float sunYaw = 30;    // degrees from +z towards +x
  float sunPitch = 40;  // degrees above the horizon
};

// A kind of ground and what grows and blows over it.
struct Terrain {
  Rgb ground{};       // the field
  Rgb patches{};      // a second colour in patches across it
  Rgb road{};         // its roads and tracks
  Rgb hills{};        // the rising ground beyond the arena
  Rgb rock{};
  Rgb foliage{};      // trees and bushes
  std::string pattern;  // the ground's surface pattern
  std::string trees;    // "pine", "broadleaf" or "none"
  float hillHeight = 12;  // metres the land beyond the arena rises
  Sky sky;
  Rgb fog{};
  float fogStart = 40;
  float fogEnd = 160;
  std::string air;  // what drifts in it: "snow", "dust" or "none"
};

// How a kind of block is dressed: its surface and its few colours.
struct BlockStyle {
  std::string kind;  // buildings "cabin", "house", "barracks", "hangar", "bunker";
                     // walls "logs", "stone", "concrete", "brick", "sandbags";
                     // towers "wood", "concrete"; covers "crates", "sandbags",
                     // "barrels", "barrier", "logs"
  Rgb main{}, second{}, trim{};  // walls, roof, frames (or the kind's own three)
};

using Point = std::array<float, 2>;  // x and z on the ground

// A band across the ground: a road or a river, through its points.
struct Strip {
  std::vector<Point> points;
  float width = 4;
};

// A set piece of a place: "camp" (tents round a fire), "depot" (fuel tanks
// and drums), "vehicle" (a parked truck) or "pond" (still water).
struct SetPiece {
  std::string kind;
  Point at{};
  float yaw = 0;
  Point size{6, 6};
};

// What a mission's place is made of, on top of its arena's blocks.
struct Place {
  std::string buildings, walls, towers, perimeter;  // style names
  std::vector<std::string> covers;                  // used in turn
  std::vector<Strip> roads;
  std::vector<Strip> rivers;
  std::vector<SetPiece> pieces;
  int trees = 0;  // round the arena, beyond its bounds
  int rocks = 0;
  int seed = 1;
};

// The small place the menu's soldier stands in: a field of a terrain with
// blocks on it, dressed as a place is.
struct MenuPlace {
  std::string terrain;
  Point size{30, 30};
  Point at{0, 12};  // its middle, before the menu's camera
  std::vector<ArenaBlock> blocks;
  Place place;
};

struct Looks {
  std::map<std::string, SoldierLook> soldiers;
  std::map<std::string, Terrain> terrains;
  std::map<std::string, BlockStyle> styles;
  Rgb water{0.2f, 0.35f, 0.5f};
  std::vector<Place> places;  // places[0] is mission 1's
  MenuPlace menu;

  // The look of that name; throws std::out_of_range for an unknown one
  // (the loader has checked every name the game uses).
  const SoldierLook& soldier(const std::string& name) const { return soldiers.at(name); }
  const Terrain& terrain(const std::string& name) const { return terrains.at(name); }
  const BlockStyle& style(const std::string& name) const { return styles.at(name); }
  // Mission `number`'s place (1-based; the nearest for numbers outside).
  const Place& place(int number) const;
};

Looks readLooks(const Value& root);
// places.json: {"missions": [{"mission": 1, "buildings", "walls", "towers",
// "perimeter" (style names), "covers": [style names], and optionally
// "roads" and "rivers": [{"points": [[x, z], ...], "width"}], "pieces":
// [{"kind", "at": [x, z], "yaw", "size": [x, z]}], "trees", "rocks", "seed"}, ...]}.
// ... and "menu": {"terrain", "size": [x, z], "at": [x, z], "blocks": [...],
// "place": {a place's fields}}.
void readPlaces(const Value& root, Looks& looks);

}  // namespace content
