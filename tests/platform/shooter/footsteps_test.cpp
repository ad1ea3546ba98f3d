// Footsteps: one step a stride of ground covered, takes in turn, quieter
// when slow, none for a jump to a start point.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/shooter/Footsteps.h"

namespace eng {
namespace {

TEST(Footsteps, AStepEachStrideInTurnQuieterWhenSlowAndNoneWhenPlaced) {
  AudioSystem audio;  // outlives the engine, as in the game
  Engine engine;
  engine.provide(audio);
  GameObject& walker = engine.create("Walker");
  AudioSource& ears = walker.add<AudioSource>();
  auto a = std::make_shared<AudioClip>(AudioClip{"StepA", 0.1});
  auto b = std::make_shared<AudioClip>(AudioClip{"StepB", 0.1});
  Footsteps& steps = walker.addWith<Footsteps>([&](Footsteps& f) {
    f.source = Ref<AudioSource>(ears);
    f.steps = {a, b};
    f.stride = 1.5f;
  });
  const double dt = 1.0 / 60;
  engine.step(dt);
  walker.transform().localPosition = {0, 0, 30};  // placed at a start point
  engine.step(dt);
  EXPECT_EQ(steps.stepsTaken(), 0);
  // Walking at 4.5 m/s (0.075 m a frame): the first step half a stride on, then one a stride.
  std::vector<int> stepFrames;
  for (int f = 1; f <= 60; ++f) {
    walker.transform().localPosition += glm::vec3(0, 0, 0.075f);
    engine.step(dt);
    for (const std::string& name : audio.takeStarted()) {
      stepFrames.push_back(f);
      EXPECT_EQ(name, stepFrames.size() % 2 == 1 ? "StepA" : "StepB");
    }
  }
  EXPECT_EQ(stepFrames, (std::vector<int>{10, 30, 50}));
  ASSERT_FALSE(audio.voices().empty());
  EXPECT_FLOAT_EQ(audio.voices().back().volumeScale, 1.0f);
  // Creeping at a fifth of the speed: the next step is at the quietest volume.
  for (int f = 0; f < 200 && audio.takeStarted().empty(); ++f) {
    walker.transform().localPosition += glm::vec3(0, 0, 0.015f);
    engine.step(dt);
  }
  EXPECT_FLOAT_EQ(audio.voices().back().volumeScale, steps.quietest);
}

}  // namespace
}  // namespace eng
