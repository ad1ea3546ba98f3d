#include <gtest/gtest.h>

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

TEST_F(Frame3D, FogGoesByTrueDistanceAlsoAtTheSideOfTheView) {
  // Two unlit balls 35 m from the camera, one straight ahead and one 40
  // degrees to the right: the same fog on both (fog by depth alone would
  // leave the side one clearer).
  Environment env = plainEnvironment();
  env.fog.enabled = true;
  env.fog.colour = {0.5f, 0.5f, 0.5f, 1.0f};
  env.fog.start = 10.0f;
  env.fog.end = 60.0f;
  Surface unlit;
  unlit.lit = false;
  Camera cam;
  cam.verticalFovDegrees = 60.0f;
  const float angle = glm::radians(40.0f);
  const glm::vec3 ahead(0.0f, 0.0f, 35.0f);
  const glm::vec3 side(35.0f * std::sin(angle), 0.0f, 35.0f * std::cos(angle));
  r3()->beginFrame(cam, env, size());
  r3()->drawPrimitive(Primitive::Sphere, at(ahead, 1.0f), kRed, unlit);
  r3()->drawPrimitive(Primitive::Sphere, at(side, 1.0f), kRed, unlit);
  r3()->endFrame();
  const PixelImage image = finish();
  const float aspect = static_cast<float>(kWidth) / kHeight;
  auto pixel = [&](glm::vec3 world) {
    const glm::vec4 clip = cam.viewProjection(aspect) * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return rgba(image, static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight));
  };
  // The nearest point of each ball is 34.5 m away: 51% of its colour is left.
  const glm::ivec4 expected = bytes(glm::mix(env.fog.colour, kRed, (60.0f - 34.5f) / 50.0f));
  EXPECT_TRUE(near(pixel(ahead), expected, 3)) << glm::to_string(pixel(ahead));
  EXPECT_TRUE(near(pixel(side), expected, 3)) << glm::to_string(pixel(side));
}

TEST_F(Frame3D, SmallFarRoundShapesUseTheCoarseMeshAndStillFillTheirOutline) {
  Surface unlit;
  unlit.lit = false;
  struct Case {
    float distance;
    bool coarse;
  };
  for (Case c : {Case{3.0f, false}, Case{40.0f, true}}) {
    SCOPED_TRACE("distance " + std::to_string(c.distance));
    // A ball whose radius covers the same 8 pixels on screen at any distance.
    Camera cam;
    cam.verticalFovDegrees = 60.0f;
    const float pixelsPerMetre = (kHeight * 0.5f) / (c.distance * std::tan(glm::radians(30.0f)));
    const float radius = (c.distance < 10.0f ? 40.0f : 8.0f) / pixelsPerMetre;
    r3()->beginFrame(cam, plainEnvironment(), size());
    r3()->drawPrimitive(Primitive::Sphere, at({0, 0, c.distance}, 2.0f * radius), kRed, unlit);
    r3()->endFrame();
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

}  // namespace
}  // namespace render
