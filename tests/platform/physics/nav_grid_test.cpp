// The walking grid on small arenas of boxes: a way around a wall that
// never crosses it, the straight line when nothing is in the way, no way
// into a closed room, gaps narrower than the walker left alone, and what
// does not stand in the way (triggers, enemies, things overhead, low steps).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/NavGrid.h"

namespace {

using eng::NavGrid;

constexpr float kClearance = 0.6f;

class NavGridTest : public ::testing::Test {
 protected:
  eng::Engine engine;

  void SetUp() override { box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
  eng::GameObject& box(const std::string& name, glm::vec3 centre, glm::vec3 size) {
    eng::GameObject& o = engine.create(name);
    o.transform().localPosition = centre;
    o.addWith<eng::BoxCollider>([&](eng::BoxCollider& b) { b.size = size; });
    return o;
  }
  NavGrid grid() {
    engine.step(1.0 / 60.0);  // colliders take their world shapes
    NavGrid g;
    g.build(eng::PhysicsWorld::of(engine), kClearance);
    return g;
  }
  // Walks the corners and fails where a leg crosses a marked cell.
  static float walk(const NavGrid& g, glm::vec2 from, const std::vector<glm::vec2>& corners) {
    float length = 0;
    glm::vec2 at = from;
    for (glm::vec2 c : corners) {
      EXPECT_TRUE(g.clearLine(at, c)) << "leg to (" << c.x << ", " << c.y << ") is blocked";
      length += glm::length(c - at);
      at = c;
    }
    return length;
  }
};

TEST_F(NavGridTest, GoesAroundAWallAndNeverThroughIt) {
  box("Wall", {0, 1, 0}, {12, 2, 0.5f});  // from x -6 to 6 across the way
  const NavGrid g = grid();
  const glm::vec2 from{0, -8}, to{0, 8};
  ASSERT_FALSE(g.clearLine(from, to));
  const std::vector<glm::vec2> corners = g.path(from, to);
  ASSERT_GE(corners.size(), 2u);
  EXPECT_EQ(corners.back(), to);
  const float length = walk(g, from, corners);
  // Round one end of the wall: a little over the two legs via (6.6, 0), far under a detour.
  EXPECT_GT(length, 2 * glm::length(glm::vec2(6.0f, 8.0f)));
  EXPECT_LT(length, 2 * glm::length(glm::vec2(7.5f, 8.0f)));
}

TEST_F(NavGridTest, TheStraightLineWhenNothingIsInTheWay) {
  box("Crate", {10, 0.6f, 10}, {1.2f, 1.2f, 1.2f});
  const NavGrid g = grid();
  const std::vector<glm::vec2> corners = g.path({-5, -5}, {5, 5});
  EXPECT_EQ(corners, std::vector<glm::vec2>{glm::vec2(5, 5)});
  EXPECT_FALSE(g.walkable({10, 10}));
  // The clearance is kept, to within half a cell.
  EXPECT_FALSE(g.walkable({10 + 0.6f + kClearance - NavGrid::kCell, 10}));
  EXPECT_TRUE(g.walkable({10 + 0.6f + kClearance + NavGrid::kCell, 10}));
}

TEST_F(NavGridTest, NoWayIntoAClosedRoom) {
  box("North", {0, 1, 4}, {8.5f, 2, 0.5f});
  box("South", {0, 1, -4}, {8.5f, 2, 0.5f});
  box("East", {4, 1, 0}, {0.5f, 2, 8.5f});
  box("West", {-4, 1, 0}, {0.5f, 2, 8.5f});
  const NavGrid g = grid();
  EXPECT_TRUE(g.path({0, -12}, {0, 0}).empty());
  EXPECT_TRUE(g.path({0, 0}, {0, -12}).empty());
}

TEST_F(NavGridTest, AGapNarrowerThanTheWalkerIsNotAWay) {
  // Two walls along x, from the arena's east and west bounds to a gap at x = 0.
  auto gapOf = [&](float gap) {
    eng::Engine local;
    auto add = [&](const char* name, glm::vec3 c, glm::vec3 s) {
      eng::GameObject& o = local.create(name);
      o.transform().localPosition = c;
      o.addWith<eng::BoxCollider>([&](eng::BoxCollider& b) { b.size = s; });
    };
    add("Ground", {0, -0.5f, 0}, {40, 1, 40});
    add("EastBound", {20.5f, 1, 0}, {1, 2, 40});
    add("WestBound", {-20.5f, 1, 0}, {1, 2, 40});
    add("NorthBound", {0, 1, 20.5f}, {42, 2, 1});
    add("SouthBound", {0, 1, -20.5f}, {42, 2, 1});
    add("Left", {-10 - gap / 4, 1, 0}, {20 - gap / 2, 2, 0.5f});
    add("Right", {10 + gap / 4, 1, 0}, {20 - gap / 2, 2, 0.5f});
    local.step(1.0 / 60.0);
    NavGrid g;
    g.build(eng::PhysicsWorld::of(local), kClearance);
    return g.path({0, -5}, {0, 5});
  };
  EXPECT_TRUE(gapOf(0.8f).empty());
  const std::vector<glm::vec2> through = gapOf(2.5f);
  ASSERT_FALSE(through.empty());
  EXPECT_LT(through.size(), 4u);
}

TEST_F(NavGridTest, TriggersEnemiesThingsOverheadAndLowStepsDoNotStandInTheWay) {
  eng::GameObject& trigger = box("Goal", {0, 1.5f, 0}, {3, 3, 3});
  trigger.get<eng::BoxCollider>()->isTrigger = true;
  box("Enemy", {3, 1, 3}, {0.6f, 2, 0.6f}).setLayer(eng::layers::Enemy);
  box("Bridge", {-3, 3.5f, 0}, {2, 0.4f, 6});
  box("Step", {0, 0.1f, 5}, {4, 0.2f, 1});
  box("Crate", {6, 0.6f, 0}, {1.2f, 1.2f, 1.2f});
  const NavGrid g = grid();
  EXPECT_TRUE(g.walkable({0, 0}));
  EXPECT_TRUE(g.walkable({3, 3}));
  EXPECT_TRUE(g.walkable({-3, 0}));
  EXPECT_TRUE(g.walkable({0, 5}));
  EXPECT_FALSE(g.walkable({6, 0}));
}

}  // namespace
