// How the game looks, as parameters of the models made from them in code
// (content/looks.json): the people (one look per enemy kind and per kind of
// friendly), the weapons' shapes, and each terrain's palette, sky, fog and
// air.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace content {

class Value;

using Rgb = std::array<float, 3>;

// A firearm's model (see models/WeaponModel.h).
struct WeaponShape {
  std::string frame = "rifle";     // "rifle", "carbine", "smg", "shotgun", "mg", "sniper" or "pistol"
  float length = 1.0f;             // butt to muzzle, metres
  float bulk = 0.15f;              // the receiver's height
  Rgb metal{0.3f, 0.3f, 0.32f};
  Rgb furniture{0.2f, 0.2f, 0.2f};  // stock, grips and handguard
  std::string magazine = "straight";  // "curved", "straight", "box", "drum" or "none"
  std::string butt = "fixed";         // "fixed", "skeleton" or "none"
  std::string sight = "iron";         // "iron", "dot" or "scope"
  bool bipod = false;
  bool muzzleBrake = false;
};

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
  std::string weapon;  // names a weapon shape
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

struct Looks {
  std::map<std::string, SoldierLook> soldiers;
  std::map<std::string, WeaponShape> weapons;
  std::map<std::string, Terrain> terrains;

  // The look of that name; throws std::out_of_range for an unknown one
  // (the loader has checked every name the game uses).
  const SoldierLook& soldier(const std::string& name) const { return soldiers.at(name); }
  const WeaponShape& weapon(const std::string& name) const { return weapons.at(name); }
  const Terrain& terrain(const std::string& name) const { return terrains.at(name); }
};

Looks readLooks(const Value& root);

}  // namespace content
