// What fighters know of an arena's ground, found from its colliders when
// the arena starts (or at first use, before that): the ways to walk around its blocks (a walking grid), and the
// places to fight from, spots beside the blocks where a body is hidden from
// one side. Every still, upright box under the map's object that stands on
// the ground and is tall enough to hide a crouching body gives spots along
// its faces (low cover: crouch to hide, stand up to fire) or at the corners
// of its faces (tall cover: hide beside the face, step past the corner to
// fire). Enemies take one spot each; the bot hides the player the same way.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/physics/NavGrid.h"

namespace eng {

class PhysicsWorld;

// What blocks a body or a look: everything solid but bodies and projectiles.
inline constexpr LayerMask kSolidLayers =
    kDefaultRaycastLayers & ~(layerBit(layers::Enemy) | layerBit(layers::Player) | layerBit(layers::Projectile));

// Whether a walker can go straight from a to b on the ground: nothing solid
// across the way at knee or chest height, along its middle and both sides.
bool walkClear(const PhysicsWorld& world, glm::vec3 a, glm::vec3 b, LayerMask mask = kSolidLayers);

// Whether nothing solid lies between two points.
bool lineClear(const PhysicsWorld& world, glm::vec3 a, glm::vec3 b, LayerMask mask = kSolidLayers);

struct CoverSpot {
  glm::vec3 at{0.0f};      // where to stand, on the ground
  glm::vec3 peek{0.0f};    // where to step to fire (at itself behind low cover)
  glm::vec3 toward{0.0f};  // from the spot to the block, on the ground plane
  bool low = false;        // crouch behind it
};

struct CoverQuery {
  glm::vec3 from{0.0f};    // where the one looking for cover is
  glm::vec3 threat{0.0f};  // the eye to hide from
  float searchRadius = 16.0f;
  float keepAway = 6.0f;   // no spot nearer the threat than this
  bool advance = false;    // rather a spot nearer the threat
  bool mustFire = false;   // only spots from which the threat can be shot at
  const void* holder = nullptr;  // who asks: spots held by others are passed over
  float detour = 2.0f;     // the way there may be this many times the straight line
  std::optional<float> nearerThan;  // only spots this near the threat (moving up on it)
};

class ArenaMap : public Behaviour<ArenaMap> {
 public:
  float groundHeight = 0.0f;
  float lowest = 0.9f;     // lower blocks hide nothing
  float tallFrom = 1.7f;   // from this height a block hides a standing body
  float clearance = 0.6f;  // from a spot to its block's face
  float spacing = 1.6f;    // between the spots along a low face
  int candidates = 8;      // nearest spots tested with rays for one choice
  // Heights above a spot whose view of the threat must be blocked: a
  // crouching body behind low cover, a standing one behind tall cover.
  float lowHidden = 0.95f;
  float tallHidden = 1.75f;
  float walkerClearance = 0.45f;  // an enemy's half width and a margin
  int pathBudget = 6000;          // cells a path search may look at

  // The corners of a way from `from` to `to` on the ground (x, z as x, y),
  // ending at `to` or the nearest free place; empty when there is none.
  std::vector<glm::vec2> path(glm::vec3 from, glm::vec3 to);
  // Length of such a way; none when there is none.
  std::optional<float> pathLength(glm::vec3 from, glm::vec3 to);

  const std::vector<CoverSpot>& spots();
  // The best free spot that hides a body from the threat and can be walked
  // to straight; none when there is no such spot.
  std::optional<std::size_t> choose(const CoverQuery& query);
  // Whether a body at `spot` (crouched behind low cover) is hidden from `eye`.
  bool hides(std::size_t spot, glm::vec3 eye);
  // Whether from the spot's firing place a standing body sees `eye`.
  bool firesAt(std::size_t spot, glm::vec3 eye);

  void take(std::size_t spot, const void* holder);
  void release(const void* holder);

  // Finds the spots and the walking grid before the fight needs them.
  void start() override;

  ArenaMap() = default;
  // A copy finds its own spots, among its own colliders.
  ArenaMap(const ArenaMap& o)
      : Behaviour(o), groundHeight(o.groundHeight), lowest(o.lowest), tallFrom(o.tallFrom), clearance(o.clearance),
        spacing(o.spacing), candidates(o.candidates), lowHidden(o.lowHidden), tallHidden(o.tallHidden),
        walkerClearance(o.walkerClearance), pathBudget(o.pathBudget) {}

 private:
  void build();
  NavGrid& grid();
  bool built_ = false;
  std::vector<CoverSpot> spots_;
  std::vector<const void*> holders_;
  NavGrid grid_;
  bool gridBuilt_ = false;
};

}  // namespace eng
