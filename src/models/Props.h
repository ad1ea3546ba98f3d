// The props that dress a place, each from a few numbers and a style's
// colours: buildings with walls, roofs, doors and windows; walls of logs,
// stone, concrete, brick or sandbags; watchtowers; cover (crates, sandbags,
// barrels, concrete barriers, log piles); trees and rocks; tents round a
// fire; fuel tanks; parked trucks; a bridge.
//
// Every builder adds its prop under the builder's current placement, in the
// prop's own frame: the middle of its base at the origin, up along +Y. What
// it draws stays inside the box it is given, and it returns the solid boxes
// that hold what it draws, for the colliders (so a shot stops where the
// prop is seen, and walks round where it stands).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/Looks.h"
#include "models/MeshBuilder.h"

namespace models {

// A solid box of a prop, in the prop's frame: its centre, size, and its
// turn (degrees about X, then Y, as the engine's Euler angles).
struct Solid {
  glm::vec3 centre{0.0f};
  glm::vec3 size{1.0f};
  glm::vec3 euler{0.0f};
};
using Solids = std::vector<Solid>;

// A small repeatable source of variety for one prop.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
  float unit();                          // 0 to 1
  float range(float low, float high) { return low + (high - low) * unit(); }

 private:
  std::uint32_t state_;
};

// `snowy` lays snow on roofs and tops.
Solids addBuilding(MeshBuilder& b, const content::BlockStyle& style, glm::vec3 size, bool snowy, std::uint32_t seed);
// `coarse`: in larger pieces, for a long wall seen from afar (the bounds).
Solids addWall(MeshBuilder& b, const content::BlockStyle& style, glm::vec3 size, std::uint32_t seed,
               bool coarse = false);
Solids addTower(MeshBuilder& b, const content::BlockStyle& style, glm::vec3 size, bool snowy);
Solids addCover(MeshBuilder& b, const content::BlockStyle& style, glm::vec3 size, std::uint32_t seed);

// Round the arena: a tree `height` tall ("pine" or "broadleaf"), a rock.
Solids addTree(MeshBuilder& b, const std::string& kind, float height, Rgb foliage, bool snowy, std::uint32_t seed);
Solids addRock(MeshBuilder& b, float size, Rgb colour, bool snowy, std::uint32_t seed);

// Set pieces: `size` is the ground they take (x, z).
Solids addCamp(MeshBuilder& b, glm::vec2 size, bool snowy, std::uint32_t seed);
Solids addDepot(MeshBuilder& b, glm::vec2 size, std::uint32_t seed);
// `wheels`: without, for a truck whose wheels turn on objects of their own;
// `covered`: a canvas over its bed (else an open bed, its floor 0.87 up).
Solids addTruck(MeshBuilder& b, Rgb paint, bool wheels = true, bool covered = true);

// A road bridge along Z: a deck `span` long and `width` wide, its top
// `height` above the ground, on two pillars `pillarsApart` apart, each end
// resting on an abutment; from each end a ramp between stone walls runs the
// road down to the ground over `ramp` (along Z), railings along deck and
// ramps. Its middle is the origin; it is length() long from toe to toe.
struct BridgeShape {
  float span = 12.0f;
  float width = 6.0f;
  float height = 3.0f;
  float pillarsApart = 7.0f;
  float ramp = 6.5f;
  float length() const { return span + 2 * ramp; }
};
// A ramp's body is one box under its slope, sunk into the ground below its
// foot (the ground holds it there); every other solid stands on the ground.
Solids addBridge(MeshBuilder& b, const BridgeShape& shape, Rgb stone);

// The shore of still water `size` across (x, z): a band of bank round it,
// reeds at its edge; the water itself is drawn over it.
void addShore(MeshBuilder& b, glm::vec2 size, Rgb bank, Rgb reeds);
// A fire in a ring of stones.
void addCampfire(MeshBuilder& b);
// A fire's place among the camp's tents, in the camp's frame.
glm::vec3 campFire(glm::vec2 size);

}  // namespace models
