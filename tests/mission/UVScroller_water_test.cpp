// The water's three texture offsets follow scaled game time without bound.
#include <gtest/gtest.h>

#include "mission/UVScroller_water.h"
#include "platform/core/Engine.h"

// Runs one scroller through four stretches of frames with different step lengths and time scales,
// and compares the texture offsets after each. Time adds up across the stretches: 1 s at full
// speed gives 0.1, 2 s at half speed bring it to 0.2, and a scale of zero leaves it there.
TEST(UVScrollerWaterTest, OffsetsGrowWithGameTime) {
  eng::Engine engine;
  eng::GameObject& water = engine.create("Water");
  auto& shape = water.add<eng::Shape>();
  water.add<game::UVScroller_water>();
  const struct {
    int frames;
    double dt;
    double scale;
    float t;  // scaled seconds times the scroll speed 0.1, after these frames
  } steps[] = {{60, 1.0 / 60.0, 1.0, 0.1f}, {120, 1.0 / 60.0, 0.5, 0.2f}, {60, 1.0 / 60.0, 0.0, 0.2f}, {1, 36000.0, 1.0, 3600.2f}};
  for (const auto& s : steps) {
    engine.time().timeScale = s.scale;
    for (int f = 0; f < s.frames; ++f) engine.step(s.dt);
    SCOPED_TRACE(s.t);
    // The tolerance grows with t because float precision is relative: about 0.36 at 3600.2, still
    // tight enough to catch an offset wrapped into 0 to 1.
    const float tol = 1e-4f * (1.0f + s.t);
    EXPECT_NEAR(shape.textureOffsets["_MainTex"].x, 0.5f * s.t, tol);
    EXPECT_NEAR(shape.textureOffsets["_MainTex"].y, s.t, tol);
    EXPECT_NEAR(shape.textureOffsets["_HeightTex"].x, 0.5f * s.t, tol);
    EXPECT_NEAR(shape.textureOffsets["_HeightTex"].y, s.t, tol);
    EXPECT_NEAR(shape.textureOffsets["_FoamTex"].x, 0.25f * s.t, tol);
    EXPECT_NEAR(shape.textureOffsets["_FoamTex"].y, s.t, tol);
  }
}
