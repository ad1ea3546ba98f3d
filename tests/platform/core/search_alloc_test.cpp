// The searches the renderer runs every frame (findObjectsOfType into a kept
// vector) allocate nothing once that vector has room. This source replaces
// the global allocator to count, so it is kept out of unity builds.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Marker : eng::Behaviour<Marker> {};
struct Other : eng::Behaviour<Other> {};

TEST(ObjectSearch, FindingComponentsIntoAKeptVectorAllocatesNothing) {
  eng::Engine engine;
  // A few hierarchies, each object with one or two markers among other parts.
  for (int r = 0; r < 4; ++r) {
    eng::GameObject& root = engine.create("Root" + std::to_string(r));
    root.add<Marker>();
    for (int c = 0; c < 5; ++c) {
      eng::GameObject& child = engine.create("Child" + std::to_string(c), &root);
      child.add<Other>();
      child.add<Marker>();
      if (c % 2 == 0) child.add<Marker>();
    }
  }
  std::vector<Marker*> found;
  engine.findObjectsOfType(found);
  ASSERT_EQ(found.size(), 4u * (1 + 5 + 3));
  const long before = allocations.load();
  for (int frame = 0; frame < 10; ++frame) engine.findObjectsOfType(found);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_EQ(found.size(), 4u * (1 + 5 + 3));
}

}  // namespace
