// The searches the renderer runs every frame (findObjectsOfType into a kept
// vector) allocate nothing once that vector has room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/CountingAllocator.h"

namespace {

struct SearchedPart : eng::Behaviour<SearchedPart> {};
struct OtherPart : eng::Behaviour<OtherPart> {};

TEST(ObjectSearch, FindingComponentsIntoAKeptVectorAllocatesNothing) {
  eng::Engine engine;
  // A few hierarchies, each object with one or two of the searched parts among others.
  for (int r = 0; r < 4; ++r) {
    eng::GameObject& root = engine.create("Root" + std::to_string(r));
    root.add<SearchedPart>();
    for (int c = 0; c < 5; ++c) {
      eng::GameObject& child = engine.create("Child" + std::to_string(c), &root);
      child.add<OtherPart>();
      child.add<SearchedPart>();
      if (c % 2 == 0) child.add<SearchedPart>();
    }
  }
  std::vector<SearchedPart*> found;
  engine.findObjectsOfType(found);
  ASSERT_EQ(found.size(), 4u * (1 + 5 + 3));
  const long before = testsupport::allocationsSoFar();
  for (int frame = 0; frame < 10; ++frame) engine.findObjectsOfType(found);
  EXPECT_EQ(testsupport::allocationsSoFar() - before, 0);
  EXPECT_EQ(found.size(), 4u * (1 + 5 + 3));
}

}  // namespace
