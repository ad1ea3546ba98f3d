// The truck ride's timeline at 60 Hz: every step in the frame its delay
// falls due, the barrier opening, and the ride camera gone at the end.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "mission/TruckController.h"
#include "platform/core/Engine.h"
#include "support/FixedStep.h"

namespace {

using testsupport::kDt;
using Changes = std::vector<std::pair<std::uint64_t, bool>>;

// Steps a truck ride frame by frame and notes when each change shows, which holds the controller's
// delays to exact frames. The fixture builds the scene with movers, engine sound and barrier
// switched off, so a later switch-on is the ride's doing. The controller is added only by ride(),
// and its delays count from the first step after that. The audio system is declared before the
// engine so that it is destroyed after it. The camera is held by a Ref because the ride destroys
// it and the tests must see it go.
struct TruckControllerTest : ::testing::Test {
  eng::AudioSystem audio;
  eng::Engine engine;
  eng::GameObject* truck = nullptr;
  eng::AutoMover* body = nullptr;
  eng::AutoMover* tyres = nullptr;
  eng::AudioSource* engineSound = nullptr;
  eng::Animator* barrier = nullptr;
  eng::Ref<eng::GameObject> camera;
  eng::GameObject* cameraSpot = nullptr;
  eng::GameObject* player = nullptr;
  eng::GameObject* startPoint = nullptr;

  TruckControllerTest() {
    engine.provide(audio);
    eng::Engine::Batch batch(engine);
    truck = &engine.create("Truck");
    engineSound = &truck->add<eng::AudioSource>();
    engineSound->setEnabled(false);
    body = &truck->addWith<eng::AutoMover>([](eng::AutoMover& m) { m.velocity = {0, 0, 4}; });
    tyres = &engine.create("Tyres", truck).add<eng::AutoMover>();
    body->setEnabled(false);
    tyres->setEnabled(false);
    eng::GameObject& gate = engine.create("Barrier");
    barrier = &gate.add<eng::Animator>();
    barrier->setEnabled(false);
    camera = &engine.create("RideCamera");
    cameraSpot = &engine.create("CameraSpot");
    cameraSpot->transform().setPosition({10, 3, 5});
    cameraSpot->transform().setEulerAngles({0, 90, 0});
    player = &engine.create("Player");
    startPoint = &engine.create("Start");
    startPoint->transform().setPosition({-4, 0, 20});
    startPoint->transform().setEulerAngles({0, 180, 0});
  }

  // The fields are wired inside the addWith callback; with withCamera false only Camera stays
  // unset, while its target spot is still given.
  game::TruckController& ride(bool withCamera = true) {
    return truck->addWith<game::TruckController>([&](game::TruckController& t) {
      t._ControllerScripts = {body, tyres};
      t._barrier_Pole_Animator = barrier;
      if (withCamera) t.Camera = camera;
      t.camera2ndPosition = cameraSpot;
      t.player = player;
      t.playerStratPosition = startPoint;
    });
  }
};

bool near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; }

}  // namespace

TEST_F(TruckControllerTest, StepsRunInTheFramesTheirDelaysFallDue) {
  ride();
  Changes moving, sound;
  std::uint64_t cut = 0, gateOpened = 0, playerPlaced = 0, cameraGone = 0;
  for (std::uint64_t f = 1; f <= 900; ++f) {
    // Sampled before the step, so that a difference afterwards belongs to frame f. Both edges are
    // recorded, and an unexpected extra switch would break the comparison.
    const bool wasMoving = body->enabled(), wasSounding = engineSound->enabled();
    engine.step(kDt);
    if (body->enabled() != wasMoving) moving.emplace_back(f, body->enabled());
    if (engineSound->enabled() != wasSounding) sound.emplace_back(f, engineSound->enabled());
    EXPECT_EQ(tyres->enabled(), body->enabled()) << "frame " << f;
    // Zero stands for "not seen yet", so only the first matching frame is kept. The test of camera
    // comes before its use because the Ref turns empty once the ride has destroyed it.
    if (!cut && camera && near(camera->transform().position(), {10, 3, 5})) cut = f;
    if (!gateOpened && barrier->enabled()) gateOpened = f;
    if (!playerPlaced && near(player->transform().position(), {-4, 0, 20})) playerPlaced = f;
    if (!cameraGone && !camera) cameraGone = f;
  }
  // Started in frame 1 (1/60 s): a delay d falls due in frame 1 + 60 d, rounded up.
  const Changes expected{{61, true}, {388, false}, {469, true}, {799, false}};
  // Each entry is a frame and the new state: the truck drives from 61 to 388 and from 469 to 799.
  // A delay of 1 s gives 1 + 60 = 61.
  EXPECT_EQ(moving, expected);
  EXPECT_EQ(sound, expected);
  // The cut and the barrier, two frames later, both fall in the stop between 388 and 469.
  EXPECT_EQ(cut, 394u);
  EXPECT_EQ(gateOpened, 396u);
  EXPECT_EQ(playerPlaced, 841u);
  EXPECT_EQ(cameraGone, 841u);  // destroyed at the end of that frame
  EXPECT_TRUE(near(player->transform().forward(), startPoint->transform().forward()));
}

TEST_F(TruckControllerTest, CameraCutTakesPositionAndRotation) {
  ride();
  for (int f = 0; f < 394; ++f) engine.step(kDt);
  ASSERT_TRUE(camera);
  // Frame 394 is the frame of the cut; the spot's yaw of 90 degrees turns forward from +z to +x.
  EXPECT_TRUE(near(camera->transform().forward(), {1, 0, 0}));
}

TEST_F(TruckControllerTest, StepsWithNothingToActOnAreSkippedAndTheRestStillRun) {
  ride(false);
  for (int f = 0; f < 900; ++f) engine.step(kDt);
  // The barrier opens after the skipped cut, so this shows that the sequence went on past it.
  EXPECT_TRUE(barrier->enabled());
  EXPECT_TRUE(near(player->transform().position(), {-4, 0, 20}));
  ASSERT_TRUE(camera);  // not wired: neither moved nor destroyed
  EXPECT_EQ(camera->transform().position(), glm::vec3(0.0f));
}

TEST_F(TruckControllerTest, RideCameraDestroyedEarlierIsNoObstacle) {
  ride();
  for (int f = 0; f < 200; ++f) engine.step(kDt);
  // Frame 200 lies before the cut at 394, so the cut and the final removal both meet an empty Ref.
  engine.destroy(camera.get());
  for (int f = 200; f < 900; ++f) engine.step(kDt);
  EXPECT_FALSE(camera);
  EXPECT_TRUE(barrier->enabled());
  EXPECT_TRUE(near(player->transform().position(), {-4, 0, 20}));
}

TEST_F(TruckControllerTest, ARideStartedLaterKeepsItsOwnTimes) {
  for (int f = 0; f < 100; ++f) engine.step(kDt);
  ride();
  for (int f = 101; f <= 160; ++f) engine.step(kDt);
  // The ride starts in frame 101, so a delay of 1 s is due in 161. Counted from the engine's start
  // it would have been due in frame 61.
  EXPECT_FALSE(body->enabled());
  engine.step(kDt);  // frame 161: 1 s after the start in frame 101
  EXPECT_TRUE(body->enabled());
}
