// The walker is sent to where its target stood when the component first ran.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "mission/MoveDestination.h"
#include "platform/core/Engine.h"
#include "platform/kits/NavAgent.h"

// Checks that the walker reads its target's position once, at its start, and hands it to the
// NavAgent on the same object. One step makes the path; whatever the target does afterwards must
// not change the goal.
TEST(MoveDestinationTest, GoesToTheTargetsPositionAtStartAndIgnoresLaterMoves) {
  eng::Engine engine;
  eng::GameObject& marker = engine.create("Marker");
  marker.transform().setPosition({0, 0, 6});
  eng::GameObject& agent = engine.create("Agent");
  auto& nav = agent.add<eng::NavAgent>();
  agent.addWith<game::MoveDestination>([&](game::MoveDestination& m) { m.Target = &marker; });
  engine.step(1.0 / 60.0);
  ASSERT_TRUE(nav.hasPath());
  marker.transform().setPosition({50, 0, 50});
  // Ten seconds at 60 Hz, ample for six units; following the marker would lead towards (50, 0, 50)
  // instead.
  for (int f = 0; f < 600; ++f) engine.step(1.0 / 60.0);
  EXPECT_LT(glm::length(agent.transform().position() - glm::vec3(0, 0, 6)), 1e-3f);
}

TEST(MoveDestinationTest, WithoutAnAgentNothingMoves) {
  eng::Engine engine;
  eng::GameObject& marker = engine.create("Marker");
  marker.transform().setPosition({0, 0, 6});
  eng::GameObject& agent = engine.create("Agent");
  agent.addWith<game::MoveDestination>([&](game::MoveDestination& m) { m.Target = &marker; });
  for (int f = 0; f < 60; ++f) engine.step(1.0 / 60.0);
  // Exact equality works because nothing may write the position at all.
  EXPECT_EQ(agent.transform().position(), glm::vec3(0.0f));
}
