// Physics queries and the physics step with the broad phase, against testing
// every collider (the broad phase off: what every query did before it) in the
// same run, at 100, 1,000 and 10,000 colliders.
//
// The scene is laid out as a level is: a ground and four bounding walls, and
// on the ground scenery boxes and spheres at one collider per 16 square units
// (so a bigger scene is a bigger level), some of them turned, some under a
// parent; one tenth of the colliders are bodies (capsules) walking at 1.5
// units a second in a straight line, turning back at the walls, as enemies
// on patrol do. Rays start at eye height and run in any direction within six
// degrees of level, without a length limit, as aim and sight rays do.
//
// Each case's time is the broad phase's; the counters give the brute force's
// time for the same work ("brute_force_ns") and how many times slower that is
// ("ratio"), measured in the same run right after the case.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kWalk = 1.5f / 60.0f;  // units a step

struct Scene {
  eng::Engine engine;
  eng::PhysicsWorld& physics = eng::PhysicsWorld::of(engine);
  std::vector<eng::GameObject*> movers;
  std::vector<glm::vec3> headings;
  std::vector<eng::Ray> rays;
  std::mt19937 rng{7};
  float half = 0;

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

  void wall(glm::vec3 at, glm::vec3 size) {
    eng::GameObject& o = engine.create("Wall");
    o.transform().localPosition = at;
    o.add<eng::BoxCollider>().size = size;
  }

  explicit Scene(int colliders) {
    half = std::sqrt(static_cast<float>(colliders) * 16.0f) * 0.5f;
    wall({0, -0.5f, 0}, {2 * half, 1, 2 * half});
    wall({0, 1.5f, half + 0.5f}, {2 * half + 2, 3, 1});
    wall({0, 1.5f, -half - 0.5f}, {2 * half + 2, 3, 1});
    wall({half + 0.5f, 1.5f, 0}, {1, 3, 2 * half});
    wall({-half - 0.5f, 1.5f, 0}, {1, 3, 2 * half});
    std::vector<eng::GameObject*> groups;
    for (int i = 0; i < 8; ++i) groups.push_back(&engine.create("Group"));
    for (int i = 5; i < colliders; ++i) {
      const bool body = i % 10 == 0;
      eng::GameObject* parent = (!body && i % 3 == 0) ? groups[static_cast<std::size_t>(i) % groups.size()] : nullptr;
      eng::GameObject& o = engine.create("C", parent);
      if (i % 4 == 0) o.transform().localRotation = glm::angleAxis(uniform(0, 6.28f), glm::vec3(0, 1, 0));
      if (body) {
        o.transform().localPosition = {uniform(-half, half), 1.0f, uniform(-half, half)};
        o.add<eng::Rigidbody>();
        o.addWith<eng::CapsuleCollider>([](eng::CapsuleCollider& c) {
          c.radius = 0.4f;
          c.height = 1.8f;
        });
        movers.push_back(&o);
        const float a = uniform(0, 6.28f);
        headings.emplace_back(std::sin(a) * kWalk, 0, std::cos(a) * kWalk);
      } else if (i % 3 == 1) {
        const float r = uniform(0.2f, 1.0f);
        o.transform().localPosition = {uniform(-half, half), r, uniform(-half, half)};
        o.add<eng::SphereCollider>().radius = r;
      } else {
        const glm::vec3 size{uniform(0.5f, 3), uniform(0.5f, 3), uniform(0.5f, 3)};
        o.transform().localPosition = {uniform(-half, half), size.y * 0.5f, uniform(-half, half)};
        o.add<eng::BoxCollider>().size = size;
      }
    }
    for (int i = 0; i < 256; ++i) {
      const float a = uniform(0, 6.28f);
      rays.push_back(eng::Ray{{uniform(-half, half), 1.6f, uniform(-half, half)},
                              glm::normalize(glm::vec3(std::sin(a), uniform(-0.1f, 0.1f), std::cos(a)))});
    }
    physics.step();
  }

  // One frame: every body takes a step, then the physics step.
  void frame() {
    for (std::size_t i = 0; i < movers.size(); ++i) {
      const glm::vec3 p = movers[i]->transform().localPosition.get() + headings[i];
      if (std::abs(p.x) > half || std::abs(p.z) > half) headings[i] = -headings[i];
      movers[i]->transform().localPosition = p;
    }
    physics.step();
  }
};

// Runs `work` for at least a fifth of a second and returns its time per call.
template <class Work>
double nanosecondsPerCall(Work&& work) {
  const Clock::time_point start = Clock::now();
  long long calls = 0;
  Clock::duration spent{};
  do {
    work();
    ++calls;
    spent = Clock::now() - start;
  } while (spent < std::chrono::milliseconds(200));
  return std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(calls);
}

void reportAgainstBruteForce(benchmark::State& state, double treeNs, Scene& scene, const auto& work) {
  scene.physics.setBroadPhase(false);
  const double bruteNs = nanosecondsPerCall(work);
  scene.physics.setBroadPhase(true);
  state.counters["brute_force_ns"] = bruteNs;
  state.counters["ratio"] = bruteNs / treeNs;
  state.SetLabel(std::to_string(scene.physics.colliders().size()) + " colliders, " +
                 std::to_string(scene.movers.size()) + " moving bodies");
}

void BM_Raycast(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  std::size_t next = 0;
  int hits = 0;
  auto cast = [&] {
    eng::RaycastHit hit;
    hits += scene.physics.raycast(scene.rays[next++ % scene.rays.size()], hit);
    benchmark::DoNotOptimize(hit);
  };
  const Clock::time_point start = Clock::now();
  for (auto _ : state) cast();
  const double treeNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  reportAgainstBruteForce(state, treeNs, scene, cast);
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast)->Arg(100)->Arg(1000)->Arg(10000);

void BM_PhysicsStep(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  auto frame = [&] { scene.frame(); };
  const Clock::time_point start = Clock::now();
  for (auto _ : state) frame();
  const double treeNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  reportAgainstBruteForce(state, treeNs, scene, frame);
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
