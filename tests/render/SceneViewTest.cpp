// The 3D view drawn from the scene graph: which camera, the sky with no
// camera, culling, scrolling patterns, snow, cables and fog from the scene's
// settings; and the culling maths on its own.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "OffscreenFixture.h"
#include "render/SceneView.h"

namespace render {
namespace {

using testing::bytes;
using testing::near;
using testing::rgba;

// Draws small hand-built scenes through a SceneView into an offscreen frame and checks a few
// pixels and the view's counters; the last tests call the culling and snowflake functions directly
// and draw nothing. camera() and shape() add objects to the fixture's engine, draw() renders the
// engine as it stands, and the stats read afterwards belong to that draw. Each test gets its own
// engine and view, but within a test objects and settings stay from one draw to the next.
class SceneViewDraw : public testing::OffscreenFrame {
 protected:
  eng::Engine engine;
  SceneView view;

  // The far clip of 50 is what the culling test places its shapes against; a test that needs to
  // see further raises it on the returned camera.
  eng::Camera& camera(glm::vec3 at, int depth = 0) {
    eng::GameObject& o = engine.create("Camera");
    o.transform().localPosition = at;
    eng::Camera& c = o.add<eng::Camera>();
    c.depth = depth;
    c.farClip = 50.0f;
    return c;
  }
  eng::Shape& shape(eng::ShapeKind kind, glm::vec3 at, glm::vec4 colour, glm::vec3 size = glm::vec3(1.0f)) {
    eng::GameObject& o = engine.create("Shape");
    o.transform().localPosition = at;
    o.transform().localScale = size;
    eng::Shape& s = o.add<eng::Shape>();
    s.kind = kind;
    s.color = colour;
    return s;
  }
  PixelImage draw() {
    view.draw(engine, *r3(), size());
    return finish();
  }
  glm::ivec4 centre(const PixelImage& image) { return rgba(image, kWidth / 2, kHeight / 2); }
};

TEST_F(SceneViewDraw, WithoutACameraTheFrameIsTheSkyColour) {
  engine.renderSettings().skyColor = {0.1f, 0.7f, 0.3f, 1.0f};
  // The box stands where a camera at the origin would see it, so falling back to some default
  // camera would show red in the samples.
  shape(eng::ShapeKind::Box, {0, 0, 5}, {1, 0, 0, 1});
  const PixelImage image = draw();
  EXPECT_FALSE(view.stats().camera);
  for (int y = 0; y < kHeight; y += 29)
    for (int x = 0; x < kWidth; x += 31) ASSERT_TRUE(near(rgba(image, x, y), bytes({0.1f, 0.7f, 0.3f, 1}), 1));
}

// The cameras are 100 apart, each with its own shape 5 in front of it, so the colour in the middle
// tells which one was used: blue for depth 5, red for depth 0.
TEST_F(SceneViewDraw, TheEnabledCameraWithTheHighestDepthIsUsed) {
  camera({0, 0, 0}, 0);
  eng::Camera& high = camera({100, 0, 0}, 5);
  shape(eng::ShapeKind::Box, {0, 0, 5}, {1, 0, 0, 1});
  shape(eng::ShapeKind::Sphere, {100, 0, 5}, {0, 0, 1, 1});
  glm::ivec4 c = centre(draw());
  EXPECT_GT(c.b, 150);
  EXPECT_LT(c.r, 30);
  // Only the component is disabled; its object stays active, and the choice must still pass to the
  // other camera.
  high.setEnabled(false);
  c = centre(draw());
  EXPECT_GT(c.r, 150);
  EXPECT_LT(c.b, 30);
}

TEST_F(SceneViewDraw, ShapesBehindOrBeyondTheFarClipAreCulledAndInactiveOnesSkipped) {
  camera({0, 0, 0});  // far clip 50
  shape(eng::ShapeKind::Box, {0, 0, 5}, {1, 0, 0, 1});
  shape(eng::ShapeKind::Capsule, {0, 0, 60}, {1, 1, 0, 1});
  shape(eng::ShapeKind::Cylinder, {0, 0, -5}, {1, 1, 0, 1});
  shape(eng::ShapeKind::Sphere, {40, 0, 5}, {1, 1, 0, 1});  // far off to the side
  // Big enough to reach into view although its centre is beyond the far clip.
  shape(eng::ShapeKind::Plane, {0, -1, 70}, {0, 1, 0, 1}, {80, 1, 80});
  shape(eng::ShapeKind::Box, {1, 0, 5}, {1, 1, 1, 1}).object().setActive(false);
  draw();
  // Drawn are the box at 5 and the plane, whose bounding radius of about 56.6 (half the diagonal
  // of 80 by 80) reaches from 70 back to about 13.4. The capsule, cylinder and sphere are culled.
  // The inactive box counts in neither number.
  EXPECT_EQ(view.stats().shapes, 2);
  EXPECT_EQ(view.stats().culled, 3);
}

TEST_F(SceneViewDraw, FogComesFromTheSceneSettings) {
  camera({0, 0, 0});
  eng::RenderSettings& s = engine.renderSettings();
  s.fogColor = {0.6f, 0.2f, 0.6f, 1.0f};
  s.fogStart = 1.0f;
  s.fogEnd = 3.0f;
  // At size 4 the front face is at 8, well past the fog's end at 3, so with fog on the box must
  // show the pure fog colour. That colour's green is only 51 of 255, which keeps it apart from the
  // unfogged white box.
  shape(eng::ShapeKind::Box, {0, 0, 10}, {1, 1, 1, 1}, glm::vec3(4.0f));
  s.fog = false;
  EXPECT_GT(centre(draw()).g, 150);
  s.fog = true;
  EXPECT_TRUE(near(centre(draw()), bytes(s.fogColor), 2));
}

// An offset of 0.3 is part of a tile and must change the picture; 1.0 is one whole tile and must
// bring the first picture back, but for a few pixels.
TEST_F(SceneViewDraw, PatternOffsetsScrollTheSurfaceAndAWholeTileLooksTheSame) {
  eng::Camera& cam = camera({0, 3, 0});
  cam.transform().setLocalEulerAngles({60, 0, 0});
  eng::Shape& water = shape(eng::ShapeKind::Plane, {0, 0, 4}, {1, 1, 1, 1}, {8, 1, 8});
  water.texture = "water";
  const PixelImage still = draw();
  water.setTextureOffset("_MainTex", {0.3f, 0.0f});
  const PixelImage moved = draw();
  water.setTextureOffset("_MainTex", {1.0f, 0.0f});
  const PixelImage wrapped = draw();
  int changed = 0;
  int wrapChanged = 0;
  for (int y = kHeight / 4; y < kHeight; y += 3) {
    for (int x = 0; x < kWidth; x += 3) {
      if (!near(rgba(still, x, y), rgba(moved, x, y), 6)) ++changed;
      if (!near(rgba(still, x, y), rgba(wrapped, x, y), 6)) ++wrapChanged;
    }
  }
  EXPECT_GT(changed, 1000);
  EXPECT_LT(wrapChanged, 20);
  const glm::ivec4 c = centre(still);
  EXPECT_GT(c.b, c.r + 40);  // water is blue
}

TEST_F(SceneViewDraw, UnknownPatternDrawsFlatAndIsLoggedOnce) {
  std::vector<std::string> lines;
  SceneView logged([&](std::string_view line) { lines.emplace_back(line); });
  camera({0, 0, 0});
  shape(eng::ShapeKind::Box, {0, 0, 5}, {1, 0, 0, 1}).texture = "marble";
  logged.draw(engine, *r3(), size());
  const PixelImage image = finish();
  // The second frame asks for the same missing pattern again; the view has to remember that it
  // reported it, or a second line would appear.
  logged.draw(engine, *r3(), size());
  finish();
  EXPECT_EQ(lines, (std::vector<std::string>{"No surface pattern called \"marble\": drawn in its colour only"}));
  EXPECT_GT(centre(image).r, 150);
}

TEST_F(SceneViewDraw, AModelIsDrawnAtTheLevelOfDetailOfItsSizeOnScreen) {
  eng::Camera& cam = camera({0, 0, 0});
  cam.farClip = 1000.0f;
  // A box at every level, a box only near (12 triangles), a disc only far (4).
  auto mesh = std::make_shared<eng::ModelMesh>();
  for (const auto& [detail, at] : {std::pair{eng::Detail::All, 0.0f}, {eng::Detail::Near, 1.5f}, {eng::Detail::Far, -1.5f}}) {
    // Indices count from the start of the whole mesh, so each part adds its own first vertex: 0, 8
    // and 16.
    const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
    // The three low bits of c choose the corner: c = 5 gives +x, -y, +z.
    for (int c = 0; c < 8; ++c) {
      eng::ModelVertex v;
      v.position = {at + (c & 1 ? 0.5f : -0.5f), c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f};
      mesh->vertices.push_back(v);
    }
    const int faces = detail == eng::Detail::Far ? 2 : 12;
    // The triangles need not close into a box, since the test checks counts and not the picture.
    // The modulo keeps the indices within the part's eight corners: t = 11 takes 3, 4 and 6.
    for (int t = 0; t < faces; ++t) {
      mesh->indices.insert(mesh->indices.end(), {first + static_cast<std::uint32_t>(t % 8), first + static_cast<std::uint32_t>((t + 1) % 8),
                                                 first + static_cast<std::uint32_t>((t + 3) % 8)});
      // One entry per triangle, not per index.
      mesh->detail.push_back(detail);
    }
  }
  mesh->computeBounds();
  // A metre covers this many pixels a metre away; near is from 24 a metre.
  const float pixels = static_cast<float>(kHeight) / (2.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f));
  // At distance d a metre covers pixels / d, so the first model gets 48 pixels a metre, above the
  // 24 where near begins, and the second gets 4, which selects the last level.
  for (float distance : {pixels / 48.0f, pixels / 4.0f}) {
    eng::GameObject& o = engine.create("Model");
    o.transform().localPosition = {0, 0, distance + 0.5f};  // its nearest face `distance` away
    o.add<eng::MeshShape>().mesh = mesh;
  }
  draw();
  EXPECT_EQ(view.stats().models, 2);
  EXPECT_EQ(view.stats().atLevel, (std::array<int, 3>{1, 0, 1}));
  // Near draws the common box and the near box, 12 + 12; far draws the common box and the two far
  // triangles, 12 + 2.
  EXPECT_EQ(view.stats().triangles, 24 + 14);
}

TEST_F(SceneViewDraw, SnowAndCablesAreDrawn) {
  camera({0, 0, 0});
  engine.renderSettings().skyColor = {0, 0, 0, 1};
  eng::GameObject& o = engine.create("Snow");
  o.transform().localPosition = {0, 0, 10};
  eng::ParticleEmitter& snow = o.add<eng::ParticleEmitter>();
  snow.count = 300;
  snow.size = 0.3f;
  snow.area = {10, 6, 4};
  PixelImage image = draw();
  EXPECT_EQ(view.stats().particles, 300);
  testing::InkCount ink = testing::countInk(image, {0, 0, 0, 1}, 0, 0, kWidth, kHeight);
  EXPECT_GT(ink.inside, 500);

  // With the snow gone, brightness in the middle can only come from the cable, and the point at a
  // quarter of the height must stay black.
  snow.object().setActive(false);
  eng::LineRenderer& cable = engine.create("Cable").add<eng::LineRenderer>();
  cable.points = {{-3, 0, 5}, {3, 0, 5}};
  cable.width = 0.2f;
  cable.color = {1, 1, 1, 1};
  image = draw();
  EXPECT_EQ(view.stats().lines, 1);
  EXPECT_GT(centre(image).r, 200);
  EXPECT_LT(rgba(image, kWidth / 2, kHeight / 4).r, 10);
}

TEST(Culling, SpheresAgainstTheViewVolume) {
  Camera cam;
  cam.farClip = 100.0f;
  const Frustum f(cam.viewProjection(16.0f / 9.0f));
  EXPECT_TRUE(f.intersectsSphere({0, 0, 10}, 0.1f));
  EXPECT_FALSE(f.intersectsSphere({0, 0, -10}, 1.0f));   // behind
  EXPECT_TRUE(f.intersectsSphere({0, 0, -0.5f}, 1.0f));  // round the eye
  // The nearest point decides: 102 - 1 = 101 is past the clip at 100, while 100.5 - 1 = 99.5 below
  // is still inside.
  EXPECT_FALSE(f.intersectsSphere({0, 0, 102}, 1.0f));   // past the far clip
  EXPECT_TRUE(f.intersectsSphere({0, 0, 100.5f}, 1.0f));
  EXPECT_FALSE(f.intersectsSphere({50, 0, 10}, 1.0f));   // far to the right
  EXPECT_FALSE(f.intersectsSphere({0, 50, 10}, 1.0f));   // far above
}

TEST(Culling, BoundsHoldEveryCornerOfTheScaledTurnedShape) {
  glm::mat4 world = glm::translate(glm::mat4(1.0f), {3, 1, 2});
  world = glm::rotate(world, 0.7f, glm::normalize(glm::vec3(1, 2, 3)));
  world = glm::scale(world, {4, 0.5f, 2});
  const BoundingSphere box = boundsOf(eng::ShapeKind::Box, world);
  const BoundingSphere capsule = boundsOf(eng::ShapeKind::Capsule, world);
  EXPECT_EQ(box.centre, glm::vec3(3, 1, 2));
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) {
        EXPECT_LE(glm::length(glm::vec3(world * glm::vec4(x, y, z, 1)) - box.centre), box.radius + 1e-4f);
        // The capsule is tested to twice the box's height, so its sphere has to be larger than the
        // box's.
        EXPECT_LE(glm::length(glm::vec3(world * glm::vec4(x, 2 * y, z, 1)) - capsule.centre),
                  capsule.radius + 1e-4f);
      }
  // A plane's height scale has no part in its radius: half the diagonal of 6 by 8 is 5, whatever
  // the 9.
  EXPECT_NEAR(boundsOf(eng::ShapeKind::Plane, glm::scale(glm::mat4(1.0f), {6, 9, 8})).radius, 5.0f, 1e-5f);
}

TEST(Snowflakes, FallThroughTheirAreaAndWrapToTheTop) {
  eng::Engine engine;
  eng::ParticleEmitter& e = engine.create("Snow").add<eng::ParticleEmitter>();
  e.area = {10, 4, 6};
  e.fallSpeed = 2.0f;
  for (int i = 0; i < 50; ++i) {
    for (double t : {0.0, 0.3, 1.7, 55.5}) {
      const glm::vec3 p = flakePosition(e, i, t);
      // Only x gets a real margin beyond half the area, 0.31 for sideways drift.
      EXPECT_LE(std::abs(p.x), 5.0f + 0.31f);
      EXPECT_LE(std::abs(p.y), 2.0f + 1e-4f);
      EXPECT_LE(std::abs(p.z), 3.0f);
    }
    // Over a short time a flake only goes down (unless it wraps to the top).
    const glm::vec3 a = flakePosition(e, i, 10.0);
    const glm::vec3 b = flakePosition(e, i, 10.1);
    const float fall = a.y - b.y;
    // Falling at 2 for 0.1 seconds gives 0.2; a flake that wraps meanwhile rises by the area's
    // height of 4, giving -3.8.
    EXPECT_TRUE(std::abs(fall - 0.2f) < 1e-3f || std::abs(fall - 0.2f + 4.0f) < 1e-3f) << fall;
    EXPECT_EQ(flakePosition(e, i, 3.0), flakePosition(e, i, 3.0));
  }
}

}  // namespace
}  // namespace render
