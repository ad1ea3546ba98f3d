// A walking grid over an arena's ground.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

class PhysicsWorld;

// The ground of an arena in cells, marked where a walker of the given
// clearance cannot stand because a solid, still collider is in the way
// (triggers, bodies, enemies, the player, projectiles, low steps and what is
// overhead are not). Plans with A* over eight neighbours (no corner cutting)
// and pulls the path tight, so the walker heads for the farthest corner it
// can see. Used by the enemies and by the campaign bot.
class NavGrid {
 public:
  static constexpr float kCell = 0.5f;

  void build(const PhysicsWorld& world, float clearance);
  bool empty() const { return width_ == 0; }
  bool walkable(glm::vec2 p) const;
  // Straight walk from a to b crosses no marked cell.
  bool clearLine(glm::vec2 a, glm::vec2 b) const;
  // Corners from `from` to `to` on the ground plane (x, z), ending at `to`
  // or at the free cell nearest to it; empty when there is no way, or when
  // the search looked at more than `budget` cells without reaching it.
  std::vector<glm::vec2> path(glm::vec2 from, glm::vec2 to, int budget = 0) const;

 private:
  int index(int x, int z) const { return z * width_ + x; }
  bool cellFree(int x, int z) const;
  glm::ivec2 cellOf(glm::vec2 p) const;
  glm::vec2 centreOf(glm::ivec2 c) const;
  std::optional<glm::ivec2> nearestFree(glm::ivec2 c, int radius) const;

  glm::vec2 origin_{0.0f};
  int width_ = 0;
  int depth_ = 0;
  std::vector<std::uint8_t> blocked_;
  // Search scratch, kept between plans; a cell's entries count only when
  // its stamp is the current search's.
  mutable std::vector<float> cost_;
  mutable std::vector<int> from_;
  mutable std::vector<std::uint32_t> stamp_;
  mutable std::uint32_t search_ = 0;
};

}  // namespace eng
