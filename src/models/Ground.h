// The ground of a place: the flat field inside the arena's bounds (where
// everything stands and walks, at height 0), coloured in patches of its
// terrain, with its roads, the beds of its rivers and the shadows of what
// stands on it cut into it (each point of the field is drawn once); the land beyond the bounds rising into hills to
// the horizon, with trees and rocks on it; and the water of the rivers, cut
// into the field too.
// Each comes in pieces (a grid of the field, sectors of the land near and
// far) so that what is out of view is not drawn.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/Looks.h"
#include "platform/core/Visuals.h"

namespace models {

// Where something stands on the field, for its shadow.
struct Footprint {
  glm::vec2 centre{0.0f};
  glm::vec2 size{1.0f};  // x and z, before its turn
  float yaw = 0.0f;      // degrees
  float height = 1.0f;
  bool round = false;
};

struct GroundPlan {
  glm::vec2 arena{60.0f};  // the field's x and z size
  float reach = 200.0f;    // how far the land goes from the middle
  const content::Terrain* terrain = nullptr;
  const content::Place* place = nullptr;
  std::vector<Footprint> standing;
  glm::vec3 light{0.3f, -1.0f, 0.45f};  // the way sunlight travels
  glm::vec3 water{0.22f, 0.38f, 0.52f};
  std::uint32_t seed = 1;
  float patternMetres = 4.0f;  // one repeat of the ground's surface pattern
};

// How far the land beyond the bounds rises at (x, z); 0 on the field.
float landHeight(const GroundPlan& plan, glm::vec2 xz);

// The field in `across` x `across` pieces, in the level's frame, and the
// rivers' water cut into it, at its level (null for a place without).
struct Field {
  std::vector<eng::ModelRef> pieces;
  eng::ModelRef water;
};
Field fieldPieces(const GroundPlan& plan, int across);
// The land beyond the bounds in `sectors` sectors round the middle, each in
// a piece near the bounds and one beyond.
std::vector<eng::ModelRef> landPieces(const GroundPlan& plan, int sectors);

}  // namespace models
