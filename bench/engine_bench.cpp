// The engine's per-frame cost: dispatching update() to many components
// against a plain loop of virtual calls over the same objects, and resuming
// a timed sequence whose wait is over.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace {

constexpr int kComponents = 10000;

struct Empty : eng::Behaviour<Empty> {
  void update() override { benchmark::DoNotOptimize(this); }
};

// Baseline: the same components, called through their virtual update() in a plain loop.
void BM_PlainVirtualLoop(benchmark::State& state) {
  eng::Engine engine;
  std::vector<eng::Component*> list;
  for (int i = 0; i < kComponents; ++i) list.push_back(&engine.create("o").add<Empty>());
  engine.step(1.0 / 60);
  for (auto _ : state) {
    for (eng::Component* c : list) c->update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

// One whole engine frame over 10,000 components with an empty update().
void BM_EngineFrame(benchmark::State& state) {
  eng::Engine engine;
  for (int i = 0; i < kComponents; ++i) engine.create("o").add<Empty>();
  engine.step(1.0 / 60);
  for (auto _ : state) {
    engine.step(1.0 / 60);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineFrame);

struct Looper : eng::Behaviour<Looper> {
  eng::Sequence run() {
    for (;;) co_await eng::nextFrame();
  }
};

// Resuming sequences whose wait is over: 1000 sequences waiting one frame,
// resumed by the scheduler's step alone; the figure is per resume.
void BM_SequenceResume(benchmark::State& state) {
  constexpr int kSequences = 1000;
  eng::Engine engine;
  eng::Time& time = engine.time();
  Looper& owner = engine.create("o").add<Looper>();
  for (int i = 0; i < kSequences; ++i) owner.startSequence(owner.run());
  for (auto _ : state) {
    time.advance(1.0 / 60);
    engine.scheduler().resumeDue();
  }
  state.SetItemsProcessed(state.iterations() * kSequences);
}
BENCHMARK(BM_SequenceResume);

}  // namespace
