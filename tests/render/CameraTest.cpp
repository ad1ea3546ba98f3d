/*
 * Checks that the camera's view-projection matrix puts world points where a player expects them:
 * +z ahead, +x right, +y up, with depth running from -1 at the near plane to 1 at the far one. The
 * helpers push a world point through the matrix, and the tests look at the sign of w, at the side
 * of the screen or at the depth. Rotated cameras go through the parameterised table; clip planes,
 * field of view and degenerate input have tests of their own.
 */
#include "render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include <glm/gtc/quaternion.hpp>

namespace render {
namespace {

// The result is left undivided, because the sign of w is what tells a point ahead from one behind.
glm::vec4 clip(const Camera& cam, glm::vec3 world) { return cam.viewProjection(16.0f / 9.0f) * glm::vec4(world, 1.0f); }

// Only meaningful for points ahead of the camera: a negative w would mirror the result, and zero
// would divide by zero.
glm::vec3 ndc(const Camera& cam, glm::vec3 world) {
  glm::vec4 c = clip(cam, world);
  return glm::vec3(c) / c.w;
}

struct ProjectionCase {
  std::string name;
  glm::quat rotation;
  glm::vec3 point;
  int sideX;  // sign expected for NDC x (0: near the centre)
  int sideY;
};

void PrintTo(const ProjectionCase& c, std::ostream* os) { *os << "\"" << c.name << "\""; }

class CameraProjection : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(CameraProjection, GameAxesLandOnTheRightSideOfTheScreen) {
  const ProjectionCase& c = GetParam();
  Camera cam;
  cam.rotation = c.rotation;
  glm::vec4 cl = clip(cam, c.point);
  ASSERT_GT(cl.w, 0.0f) << "point should be in front of the camera";
  glm::vec3 p = glm::vec3(cl) / cl.w;
  // Multiplying by the side flips negative values, so one comparison serves both directions; 0.05
  // keeps rounding noise from passing as a side.
  auto check = [](float v, int side) {
    if (side == 0) {
      EXPECT_NEAR(v, 0.0f, 1e-4f);
    } else {
      EXPECT_GT(v * static_cast<float>(side), 0.05f);
    }
  };
  check(p.x, c.sideX);
  check(p.y, c.sideY);
  EXPECT_GT(p.z, -1.0f);
  EXPECT_LT(p.z, 1.0f);
}

const glm::quat kIdentity(1, 0, 0, 0);
const glm::quat kYawRight = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
// A positive turn about +x tips the view down: 10 units ahead becomes (0, -10 sin 30°, 10 cos 30°)
// = (0, -5, 8.660254), the point used below.
const glm::quat kPitchDown = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));

INSTANTIATE_TEST_SUITE_P(
    Axes, CameraProjection,
    ::testing::Values(ProjectionCase{"Ahead", kIdentity, {0, 0, 10}, 0, 0},
                      ProjectionCase{"RightIsPlusX", kIdentity, {2, 0, 10}, 1, 0},
                      ProjectionCase{"LeftIsMinusX", kIdentity, {-2, 0, 10}, -1, 0},
                      ProjectionCase{"UpIsPlusY", kIdentity, {0, 2, 10}, 0, 1},
                      ProjectionCase{"YawRightLooksAlongPlusX", kYawRight, {10, 0, 0}, 0, 0},
                      ProjectionCase{"YawRightHasMinusZOnTheRight", kYawRight, {10, 0, -2}, 1, 0},
                      ProjectionCase{"PitchDownSeesTheGroundAhead", kPitchDown, {0, -5, 8.660254f}, 0, 0},
                      ProjectionCase{"PitchDownPutsTheHorizonHigh", kPitchDown, {0, 0, 10}, 0, 1}),
    [](const auto& info) { return info.param.name; });

TEST(Camera, PointsBehindAreClippedAndDepthSpansNearToFar) {
  Camera cam;
  cam.position = {1, 2, 3};
  cam.nearClip = 0.5f;
  cam.farClip = 200.0f;
  EXPECT_LT(clip(cam, {1, 2, -5}).w, 0.0f);
  // Depth counts from the camera's z of 3: 3 + 0.5 is the near plane, 3 + 200 the far one.
  EXPECT_NEAR(ndc(cam, {1, 2, 3.5f}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(ndc(cam, {1, 2, 203.0f}).z, 1.0f, 1e-4f);
  EXPECT_LT(ndc(cam, {1, 2, 10}).z, ndc(cam, {1, 2, 20}).z);
}

TEST(Camera, VerticalFieldOfViewReachesTheTopEdge) {
  Camera cam;
  cam.verticalFovDegrees = 50.0f;
  // Half of the 50 degrees lies above the axis, so at distance 10 the top edge is at 10 tan 25°,
  // about 4.66.
  float y = std::tan(glm::radians(25.0f)) * 10.0f;
  EXPECT_NEAR(ndc(cam, {0, y, 10}).y, 1.0f, 1e-4f);
}

TEST(Camera, DirectionsFollowTheRotationAndBadInputStaysFinite) {
  Camera cam;
  cam.rotation = kYawRight;
  EXPECT_NEAR(glm::distance(cam.forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(cam.right(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f);

  Camera bad;
  bad.rotation = glm::quat(0, 0, 0, 0);
  bad.verticalFovDegrees = 0.0f;
  bad.nearClip = -1.0f;
  bad.farClip = -5.0f;
  glm::mat4 m = bad.viewProjection(0.0f);
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(m[c][r]));
  }
}

}  // namespace
}  // namespace render
