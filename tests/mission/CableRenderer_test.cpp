// The cable's two points follow its two ends in world space every frame.
#include <gtest/gtest.h>

#include "mission/CableRenderer.h"
#include "platform/core/Engine.h"

// The hook hangs under the crane with an offset of its own, so copying local positions would fail.
TEST(CableRendererTest, EndsFollowTheirObjectsInWorldSpace) {
  eng::Engine engine;
  eng::GameObject& crane = engine.create("Crane");
  crane.transform().setPosition({10, 0, 0});
  eng::GameObject& hook = engine.create("Hook", &crane);
  hook.transform().localPosition = {0, 5, 0};
  eng::GameObject& load = engine.create("Load");
  eng::GameObject& cableObject = engine.create("Cable");
  auto& line = cableObject.add<eng::LineRenderer>();
  cableObject.addWith<game::CableRenderer>([&](game::CableRenderer& c) {
    c.cableStart = &hook;
    c.cableEnd = &load;
  });
  engine.step(1.0 / 60.0);
  ASSERT_EQ(line.points.size(), 2u);
  // The crane at (10, 0, 0) plus the hook's offset (0, 5, 0).
  EXPECT_EQ(line.points[0], glm::vec3(10, 5, 0));
  EXPECT_EQ(line.points[1], glm::vec3(0, 0, 0));
  // Only the parent moves, yet the cable's start must follow: (0, 2, 0) plus (0, 5, 0) is (0, 7,
  // 0).
  crane.transform().setPosition({0, 2, 0});
  load.transform().setPosition({3, 0, 4});
  engine.step(1.0 / 60.0);
  EXPECT_EQ(line.points[0], glm::vec3(0, 7, 0));
  EXPECT_EQ(line.points[1], glm::vec3(3, 0, 4));
}
