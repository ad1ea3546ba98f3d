// Canopy motion with a fake input service: the plain descent, steering by
// the sign of the stick, "Boost" only in the frame of its press, and the
// key O read-out.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <glm/geometric.hpp>

#include "mission/ParachuteController.h"
#include "platform/core/Engine.h"
#include "platform/kits/InputQuery.h"
#include "support/FixedStep.h"

namespace {

using testsupport::kDt;
// Flies a canopy through whole engine frames and compares its position, heading and log with
// values worked out by hand at a sixtieth of a second per frame. The fixture hands a fake input
// service to the engine before the first step; the tests change its fields between steps, and the
// controller sees them in the next one.
constexpr float kStep = 1.0f / 60.0f;

struct FakeInput : eng::InputQuery {
  // The transparent std::less<> lets axis() search with a string_view without building a string.
  std::map<std::string, float, std::less<>> axes;
  bool boostDown = false;
  bool keyO = false;
  float axis(std::string_view name) const override {
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
  }
  bool buttonDown(std::string_view name) const override { return boostDown && name == "Boost"; }
  bool keyHeld(std::string_view key) const override { return keyO && key == "O"; }
};

struct ParachuteControllerTest : ::testing::Test {
  // Member order matters: input outlives the engine that refers to it, and log, canopy and chute
  // need the engine built first.
  FakeInput input;
  eng::Engine engine;
  eng::LogCapture log{engine.log()};
  eng::GameObject& canopy = engine.create("PlayerWithParachute");
  game::ParachuteController& chute = canopy.add<game::ParachuteController>();

  explicit ParachuteControllerTest() {
    engine.provide<eng::InputQuery>(input);
    canopy.transform().setPosition({0, 30, 0});
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(kDt);
  }
  glm::vec3 pos() const { return canopy.transform().position(); }
};

}  // namespace

TEST_F(ParachuteControllerTest, WithoutControlItSinksTwoUnitsASecondAndIgnoresInput) {
  input.axes = {{"Horizontal", 1.0f}, {"Vertical", 1.0f}};
  input.boostDown = true;
  run(60);
  // 60 frames at two units a second take y from 30 to 28. The empty log shows that the key
  // read-out also waits for ControlPlayer.
  EXPECT_LT(glm::length(pos() - glm::vec3(0, 28, 0)), 1e-4f);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ParachuteControllerTest, SinksAlongItsOwnDownAxis) {
  canopy.transform().setEulerAngles({0, 0, 90});  // rolled: own down is world +X
  run(30);
  EXPECT_LT(glm::length(pos() - glm::vec3(1, 30, 0)), 1e-4f);
}

TEST_F(ParachuteControllerTest, BoostCountsOnlyInTheFrameOfThePress) {
  chute.ControlPlayer = true;
  run(9);
  input.boostDown = true;
  run(1);
  input.boostDown = false;  // held on: no longer "went down"
  run(50);
  // Of the 60 frames, 59 sink at two units a second and one at four: 122/60, so y ends near
  // 27.967.
  EXPECT_NEAR(pos().y, 30.0f - (59 * 2 + 4) * kStep, 1e-4f);
}

TEST_F(ParachuteControllerTest, AnyDeflectionSteersAtFullSpeedAndDiagonalsDoBoth) {
  chute.ControlPlayer = true;
  const struct {
    float h, v;
    float yaw;      // degrees after one frame
    float forward;  // along the new heading
  } cases[] = {
      {0.0f, 0.0f, 0.0f, 0.0f},
      {0.001f, 0.0f, 50.0f * kStep, 0.0f},
      {-1.0f, 0.0f, -50.0f * kStep, 0.0f},
      {0.0f, 0.01f, 0.0f, 10.0f * kStep},
      {0.0f, -1.0f, 0.0f, -10.0f * kStep},
      {-0.02f, -0.02f, -50.0f * kStep, -10.0f * kStep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << "," << c.v);
    // Each case starts from the same pose, so one frame's turn and move can be read off directly.
    canopy.transform().setPosition({0, 30, 0});
    canopy.transform().setEulerAngles({0, 0, 0});
    input.axes = {{"Horizontal", c.h}, {"Vertical", c.v}};
    run(1);
    const glm::vec3 heading = canopy.transform().forward();
    EXPECT_NEAR(glm::degrees(std::atan2(heading.x, heading.z)), c.yaw, 1e-3f);
    const glm::vec3 moved = pos() - glm::vec3(0, 30 - 2 * kStep, 0);
    // The move must follow the heading after the turn. A step of 10/60 along the old heading would
    // be about 0.0024 units off after a turn of 0.83 degrees, far above this tolerance.
    EXPECT_LT(glm::length(moved - heading * c.forward), 1e-5f);
  }
}

TEST_F(ParachuteControllerTest, ReportsKeyOEveryFrameWhileSteering) {
  chute.ControlPlayer = true;
  run(2);
  input.keyO = true;
  run(1);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Not Pressing", "Not Pressing", "Pressing"}));
}

TEST(ParachuteControllerNoInputTest, MissingInputServiceIsNoInput) {
  eng::Engine engine;
  eng::LogCapture log(engine.log());
  eng::GameObject& canopy = engine.create("Canopy");
  canopy.addWith<game::ParachuteController>([](game::ParachuteController& p) { p.ControlPlayer = true; });
  engine.step(kDt);
  EXPECT_NEAR(canopy.transform().position().y, -2 * kStep, 1e-6f);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Not Pressing"});
}
