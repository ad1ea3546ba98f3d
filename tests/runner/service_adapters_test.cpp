// The kits' input and ground questions reach the input module and physics.
#include <gtest/gtest.h>

#include "platform/input/VirtualInput.h"
#include "platform/physics/Collider.h"
#include "runner/Game.h"

// Drives the virtual input and a real box collider, then asks through the InputQuery and
// GroundProbe interfaces that the engine hands out.
TEST(ServiceAdapters, InputAndGroundQuestionsAreAnsweredByTheEngineModules) {
  runner::Options o;
  o.headless = true;
  o.savePath = ":memory:";
  runner::Game g(o, nullptr);
  eng::Engine& e = g.engine();
  eng::InputQuery* input = e.find<eng::InputQuery>();
  eng::GroundProbe* probe = e.find<eng::GroundProbe>();
  ASSERT_TRUE(input && probe);

  eng::VirtualInput& vi = eng::VirtualInput::of(e);
  // Set as `o` and asked for as `O`: letter case must not matter.
  vi.setKey("o", true);
  vi.setAxis("Horizontal", -1.0f);
  e.step(1.0 / 60);
  EXPECT_TRUE(input->keyHeld("O"));
  EXPECT_FLOAT_EQ(input->axis("Horizontal"), -1.0f);

  eng::GameObject& ground = e.create("Ground");
  // A box 2 high centred at y = -1 has its top at y = 0, so a ray going down from y = 10 meets it
  // after 10 units.
  ground.transform().localPosition = {0, -1, 0};
  ground.addWith<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {100, 2, 100}; });
  e.step(1.0 / 60);
  const auto d = probe->cast(eng::Ray{{0, 10, 0}, {0, -1, 0}}, 1000.0f, ~0);
  ASSERT_TRUE(d.has_value());
  EXPECT_NEAR(*d, 10.0f, 1e-3f);
  EXPECT_FALSE(probe->cast(eng::Ray{{0, 10, 0}, {0, 1, 0}}, 1000.0f, ~0).has_value());
}
