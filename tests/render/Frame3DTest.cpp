#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>

#include "OffscreenFixture.h"

namespace render {
namespace {

using testing::bytes;
using testing::near;
using testing::rgba;

const Colour kSky{0.2f, 0.4f, 0.8f, 1.0f};
const Colour kRed{1.0f, 0.0f, 0.0f, 1.0f};

Environment plainEnvironment() {
  Environment env;
  env.sky = kSky;
  env.ambient = glm::vec3(0.2f);
  env.light.direction = {0.0f, 0.0f, 1.0f};  // shines away from the camera onto faces that look at it
  env.light.colour = glm::vec3(1.0f);
  env.fog.enabled = false;
  return env;
}

glm::mat4 at(glm::vec3 p, float scale = 1.0f) {
  return glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale));
}

// Centre of the pixels that are clearly red, or (-1, -1) when there are none.
glm::vec2 redCentre(const PixelImage& image, int* count = nullptr) {
  glm::dvec2 sum(0.0);
  int n = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      glm::ivec4 c = rgba(image, x, y);
      if (c.r > 150 && c.g < 60 && c.b < 60) {
        sum += glm::dvec2(x, y);
        ++n;
      }
    }
  }
  if (count != nullptr) *count = n;
  return n == 0 ? glm::vec2(-1.0f) : glm::vec2(sum / static_cast<double>(n));
}

class Frame3D : public testing::OffscreenFrame {
 protected:
  PixelImage drawOne(const Camera& cam, const Environment& env, Primitive shape, const glm::mat4& model,
                     Colour colour, const Surface& surface = {}) {
    r3()->beginFrame(cam, env, size());
    r3()->drawPrimitive(shape, model, colour, surface);
    r3()->endFrame();
    return finish();
  }
};

TEST_F(Frame3D, RedBoxAheadIsLitInTheCentreUnderTheSky) {
  PixelImage image = drawOne(Camera{}, plainEnvironment(), Primitive::Box, at({0, 0, 5}), kRed);
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  glm::ivec4 centre = rgba(image, kWidth / 2, kHeight / 2);
  // Full light means the face toward the camera is drawn; a wrong cull
  // would show the far inside face, which only gets ambient light (51).
  EXPECT_GT(centre.r, 240);
  EXPECT_LT(centre.g, 10);
  EXPECT_LT(centre.b, 10);
  for (int x = 0; x < kWidth; x += 37) {
    EXPECT_TRUE(near(rgba(image, x, 0), bytes(kSky), 1)) << "top row at x=" << x;
  }
  int n = 0;
  glm::vec2 c = redCentre(image, &n);
  EXPECT_NEAR(c.x, kWidth / 2.0f, 2.0f);
  EXPECT_NEAR(c.y, kHeight / 2.0f, 2.0f);
  // A unit cube's near face at 4.5 m under a 60 degree view: about 69 px across.
  EXPECT_NEAR(n, 69 * 69, 69 * 69 / 5);
}

struct PlacementCase {
  std::string name;
  glm::quat rotation;
  glm::vec3 position;
  int sideX;  // -1 left half, 0 centre, 1 right half
  int sideY;  // -1 top half, 0 centre, 1 bottom half (image rows)
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << "\"" << c.name << "\""; }

class Placement : public Frame3D, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, ObjectsShowWhereTheGameAxesPutThem) {
  const PlacementCase& p = GetParam();
  Camera cam;
  cam.rotation = p.rotation;
  Surface unlit;
  unlit.lit = false;
  PixelImage image = drawOne(cam, plainEnvironment(), Primitive::Sphere, at(p.position), kRed, unlit);
  int n = 0;
  glm::vec2 c = redCentre(image, &n);
  ASSERT_GT(n, 50) << "object not visible";
  auto check = [](float v, float mid, int side, const char* axis) {
    if (side == 0) {
      EXPECT_NEAR(v, mid, 3.0f) << axis;
    } else {
      EXPECT_GT((v - mid) * static_cast<float>(side), 30.0f) << axis;
    }
  };
  check(c.x, kWidth / 2.0f, p.sideX, "x");
  check(c.y, kHeight / 2.0f, p.sideY, "y");
  // An object above the view centre leaves the bottom half untouched, and the other way round.
  if (p.sideY != 0) {
    int y0 = p.sideY < 0 ? kHeight / 2 : 0;
    int y1 = p.sideY < 0 ? kHeight : kHeight / 2;
    for (int y = y0; y < y1; y += 3) {
      for (int x = 0; x < kWidth; x += 3) {
        ASSERT_TRUE(near(rgba(image, x, y), bytes(kSky), 1)) << "stray pixel at " << x << "," << y;
      }
    }
  }
}

const glm::quat kIdentity(1, 0, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    Axes, Placement,
    ::testing::Values(PlacementCase{"Ahead", kIdentity, {0, 0, 5}, 0, 0},
                      PlacementCase{"PlusXIsRight", kIdentity, {1.2f, 0, 5}, 1, 0},
                      PlacementCase{"MinusXIsLeft", kIdentity, {-1.2f, 0, 5}, -1, 0},
                      PlacementCase{"PlusYIsUp", kIdentity, {0, 1.0f, 5}, 0, -1},
                      PlacementCase{"MinusYIsDown", kIdentity, {0, -1.0f, 5}, 0, 1},
                      PlacementCase{"YawedCameraLooksAlongPlusX",
                                    glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), {5, 0, 0}, 0, 0},
                      PlacementCase{"PitchedDownCameraSeesTheFloorAhead",
                                    glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)), {0, -3.5f, 3.5f}, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(Frame3D, FogPullsFarObjectsTowardTheFogColour) {
  Environment env = plainEnvironment();
  env.fog.colour = {0.5f, 0.5f, 0.5f, 1.0f};
  env.fog.start = 10.0f;
  env.fog.end = 60.0f;
  Surface unlit;
  unlit.lit = false;
  struct Case {
    float distance;
    float keep;  // share of the object's own colour left
  };
  for (Case c : {Case{5.0f, 1.0f}, Case{35.0f, 0.5f}, Case{50.0f, 0.2f}, Case{80.0f, 0.0f}}) {
    SCOPED_TRACE("distance " + std::to_string(c.distance));
    // The near face of a 4 m cube sits at the given distance straight ahead.
    glm::mat4 model = at({0, 0, c.distance + 2.0f}, 4.0f);
    env.fog.enabled = false;
    PixelImage clear = drawOne(Camera{}, env, Primitive::Box, model, kRed, unlit);
    env.fog.enabled = true;
    PixelImage foggy = drawOne(Camera{}, env, Primitive::Box, model, kRed, unlit);
    EXPECT_TRUE(near(rgba(clear, kWidth / 2, kHeight / 2), {255, 0, 0, 255}, 1));
    glm::ivec4 expected = bytes(glm::mix(env.fog.colour, kRed, c.keep));
    EXPECT_TRUE(near(rgba(foggy, kWidth / 2, kHeight / 2), expected, 3))
        << "got " << rgba(foggy, kWidth / 2, kHeight / 2).r << "," << rgba(foggy, kWidth / 2, kHeight / 2).g;
    // The sky is the background, not fogged.
    EXPECT_TRUE(near(rgba(foggy, 0, 0), bytes(kSky), 1));
  }
}

TEST_F(Frame3D, FogGoesByDepthAlongTheViewAcrossOneLargeFace) {
  // An unlit floor of two triangles from under the camera to far beyond the
  // fog's end, seen from 1.5 m up: at each row the fog matches the depth of
  // the floor seen there, at the middle and at the side of the view alike,
  // though the fog is worked out only at the floor's four corners.
  Environment env = plainEnvironment();
  env.fog.enabled = true;
  env.fog.colour = {0.5f, 0.5f, 0.5f, 1.0f};
  env.fog.start = 10.0f;
  env.fog.end = 60.0f;
  Surface unlit;
  unlit.lit = false;
  Camera cam;
  cam.position = {0.0f, 1.5f, 0.0f};
  cam.verticalFovDegrees = 60.0f;
  const glm::mat4 floor = glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 200.0f}), {400.0f, 1.0f, 400.0f});
  const PixelImage image = drawOne(cam, env, Primitive::Plane, floor, kRed, unlit);
  const float tanHalf = std::tan(glm::radians(30.0f));
  for (float depth : {5.0f, 20.0f, 35.0f, 50.0f, 90.0f}) {
    SCOPED_TRACE("depth " + std::to_string(depth));
    // The row where the floor is `depth` ahead: 1.5 m below the view axis.
    const int row = static_cast<int>(kHeight * 0.5f + (1.5f / depth) / tanHalf * kHeight * 0.5f);
    const float keep = std::clamp((env.fog.end - depth) / (env.fog.end - env.fog.start), 0.0f, 1.0f);
    const glm::ivec4 expected = bytes(glm::mix(env.fog.colour, kRed, keep));
    EXPECT_TRUE(near(rgba(image, kWidth / 2, row), expected, 4)) << glm::to_string(rgba(image, kWidth / 2, row));
    EXPECT_TRUE(near(rgba(image, kWidth / 10, row), expected, 4)) << glm::to_string(rgba(image, kWidth / 10, row));
  }
}

TEST_F(Frame3D, AVeilOverTheViewGivesWhatBlendingItOverTheFrameGives) {
  // Sky, lit and textured boxes (the red one too bright for the window where
  // the light falls full on it), a see-through box, fog, a cable and snow:
  // drawn with a veil, each pixel is the veil's colour over the same frame
  // drawn without it.
  Texture ripples(makeRipplePattern(64, {0, 40, 100, 255}, {120, 200, 255, 255}));
  const Colour veil{0.1f, 0.0f, 0.2f, 0.6f};
  auto frame = [&](Colour v) {
    Environment env = plainEnvironment();
    env.fog.enabled = true;
    env.fog.colour = {0.6f, 0.6f, 0.5f, 1.0f};
    env.fog.start = 6.0f;
    env.fog.end = 20.0f;
    env.veil = v;
    r3()->beginFrame(Camera{}, env, size());
    r3()->drawPrimitive(Primitive::Box, at({-1.5f, 0, 5}), kRed);
    r3()->drawPrimitive(Primitive::Box, at({1.5f, 0, 12}, 2.0f), Colour(1.0f), Surface{&ripples, {2, 2}, {0, 0}, true});
    r3()->drawPrimitive(Primitive::Box, at({0, -1.0f, 4}), {0, 1, 0, 0.5f});
    const glm::vec3 cable[] = {{-3, 0.8f, 5}, {3, 0.8f, 5}};
    r3()->drawLine(cable, 0.3f, {0, 0, 0, 1});
    const glm::vec4 snow[] = {{0, 1.2f, 5, 0.6f}};
    r3()->drawParticles(snow, {1, 1, 1, 1});
    r3()->endFrame();
    return finish();
  };
  const PixelImage plain = frame(Colour(0.0f));
  const PixelImage veiled = frame(veil);
  int worst = 0;
  for (int y = 0; y < kHeight; y += 3) {
    for (int x = 0; x < kWidth; x += 3) {
      const glm::vec3 under = glm::vec3(rgba(plain, x, y)) / 255.0f;
      const glm::ivec4 expected = bytes(Colour(glm::mix(under, glm::vec3(veil), veil.a), 1.0f));
      const glm::ivec4 got = rgba(veiled, x, y);
      for (int i = 0; i < 3; ++i) {
        worst = std::max(worst, std::abs(got[i] - expected[i]));
      }
    }
  }
  EXPECT_LE(worst, 2);
}

TEST_F(Frame3D, SmallerRoundShapesUseCoarserMeshesAndStillFillTheirOutline) {
  Surface unlit;
  unlit.lit = false;
  struct Case {
    float distance;
    float pixels;  // the ball's radius on screen
    bool medium;
    bool coarse;
  };
  for (Case c : {Case{10.0f, 80.0f, false, false}, Case{10.0f, 40.0f, true, false}, Case{40.0f, 16.0f, false, true}}) {
    SCOPED_TRACE("distance " + std::to_string(c.distance) + ", radius " + std::to_string(c.pixels) + " px");
    Camera cam;
    cam.verticalFovDegrees = 60.0f;
    const float pixelsPerMetre = (kHeight * 0.5f) / (c.distance * std::tan(glm::radians(30.0f)));
    const float radius = c.pixels / pixelsPerMetre;
    r3()->beginFrame(cam, plainEnvironment(), size());
    r3()->drawPrimitive(Primitive::Sphere, at({0, 0, c.distance}, 2.0f * radius), kRed, unlit);
    r3()->endFrame();
    EXPECT_EQ(r3()->stats().medium, c.medium ? 1 : 0);
    EXPECT_EQ(r3()->stats().coarse, c.coarse ? 1 : 0);
    int red = 0;
    const glm::vec2 centre = redCentre(finish(), &red);
    const float disk = 3.14159f * (radius * pixelsPerMetre) * (radius * pixelsPerMetre);
    EXPECT_NEAR(red, disk, disk * 0.15f);
    EXPECT_NEAR(centre.x, kWidth / 2.0f, 1.0f);
    EXPECT_NEAR(centre.y, kHeight / 2.0f, 1.0f);
  }
}

TEST_F(Frame3D, TextureOffsetScrollsAndWrapsAround) {
  Texture ripples(makeRipplePattern(64, {0, 40, 100, 255}, {120, 200, 255, 255}));
  Camera down;
  down.position = {0, 5, 0};
  down.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  glm::mat4 model = glm::scale(glm::mat4(1.0f), glm::vec3(30.0f, 1.0f, 30.0f));
  auto frame = [&](float offset) {
    Surface s{&ripples, {6.0f, 6.0f}, {offset, 0.0f}, false};
    return drawOne(down, plainEnvironment(), Primitive::Plane, model, Colour(1.0f), s);
  };
  auto difference = [](const PixelImage& a, const PixelImage& b) {
    long total = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) total += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return static_cast<double>(total) / static_cast<double>(a.rgba.size());
  };
  PixelImage still = frame(0.0f);
  PixelImage moved = frame(0.3f);
  PixelImage wrapped = frame(1.0f);
  // The plane fills the view from above: no sky left.
  EXPECT_FALSE(near(rgba(still, 0, 0), bytes(kSky), 10));
  EXPECT_GT(difference(still, moved), 10.0);
  EXPECT_LT(difference(still, wrapped), 1.0);
}

TEST_F(Frame3D, CableLineHasItsWorldWidthAndParticlesAreRoundDots) {
  Camera cam;
  const Colour black{0, 0, 0, 1};
  r3()->beginFrame(cam, plainEnvironment(), size());
  const glm::vec3 cable[] = {{-3, 0.8f, 5}, {0, 0.8f, 5}, {3, 0.8f, 5}};
  r3()->drawLine(cable, 0.2f, black);
  const glm::vec4 snow[] = {{0, -0.8f, 5, 0.5f}, {1.5f, -0.8f, 5, 0.5f}};
  r3()->drawParticles(snow, {1, 1, 1, 1});
  r3()->endFrame();
  EXPECT_EQ(r3()->stats().lineSegments, 2);
  EXPECT_EQ(r3()->stats().particles, 2);
  PixelImage image = finish();

  // 0.2 m at 5 m under a 60 degree view over 360 rows is about 12.5 px.
  int cableRows = 0;
  for (int y = 0; y < kHeight; ++y) cableRows += near(rgba(image, kWidth / 2, y), {0, 0, 0, 255}, 30) ? 1 : 0;
  EXPECT_NEAR(cableRows, 12.5, 2.0);

  const float pxPerMetre = kHeight / (2.0f * 5.0f * std::tan(glm::radians(30.0f)));
  const int cx = kWidth / 2;
  const int cy = static_cast<int>(kHeight / 2 + 0.8f * pxPerMetre);
  EXPECT_TRUE(near(rgba(image, cx, cy), {255, 255, 255, 255}, 4));
  EXPECT_TRUE(near(rgba(image, cx + static_cast<int>(1.5f * pxPerMetre), cy), {255, 255, 255, 255}, 4));
  // The corner of the dot's square is outside its circle.
  int corner = static_cast<int>(0.23f * pxPerMetre);
  EXPECT_TRUE(near(rgba(image, cx + corner, cy + corner), bytes(kSky), 2));
}

TEST_F(Frame3D, SeeThroughMeshesBlendOverWhatIsBehind) {
  Surface unlit;
  unlit.lit = false;
  r3()->beginFrame(Camera{}, plainEnvironment(), size());
  // Queued before the solid box behind it, yet blended over it.
  r3()->drawPrimitive(Primitive::Box, at({0, 0, 4}), {0, 1, 0, 0.5f}, unlit);
  r3()->drawPrimitive(Primitive::Box, at({0, 0, 8}, 3.0f), kRed, unlit);
  r3()->endFrame();
  PixelImage image = finish();
  EXPECT_TRUE(near(rgba(image, kWidth / 2, kHeight / 2), {128, 128, 0, 255}, 3));
}

TEST_F(Frame3D, NothingIsDrawnWhereTheViewIsCovered) {
  Surface unlit;
  unlit.lit = false;
  // The left half and a box in the right one covered; a wall fills the view.
  const std::array<Rect, 2> covered{Rect{0, 0, kWidth / 2.0f, kHeight}, Rect{400, 100, 50, 40}};
  r3()->setCovered(covered);
  r3()->beginFrame(Camera{}, plainEnvironment(), size());
  r3()->drawPrimitive(Primitive::Box, at({0, 0, 12}, 20.0f), kRed, unlit);
  r3()->endFrame();
  r3()->setCovered({});
  PixelImage image = finish();
  for (const glm::ivec2 p : {glm::ivec2(0, 0), glm::ivec2(kWidth / 2 - 1, kHeight / 2), glm::ivec2(400, 100),
                             glm::ivec2(449, 139)})
    EXPECT_TRUE(near(rgba(image, p.x, p.y), bytes(kSky), 1)) << p.x << "," << p.y;
  for (const glm::ivec2 p : {glm::ivec2(kWidth / 2, kHeight / 2), glm::ivec2(399, 100), glm::ivec2(450, 139),
                             glm::ivec2(420, 140), glm::ivec2(kWidth - 1, kHeight - 1)})
    EXPECT_TRUE(near(rgba(image, p.x, p.y), bytes(kRed), 1)) << p.x << "," << p.y;
  // Covered no more, the next frame is whole.
  r3()->beginFrame(Camera{}, plainEnvironment(), size());
  r3()->drawPrimitive(Primitive::Box, at({0, 0, 12}, 20.0f), kRed, unlit);
  r3()->endFrame();
  EXPECT_TRUE(near(rgba(finish(), 0, 0), bytes(kRed), 1));
}

}  // namespace
}  // namespace render
