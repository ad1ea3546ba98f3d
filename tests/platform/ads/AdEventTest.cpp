/*
 * Checks how eng::AdEvent keeps its subscriptions: tokens, removal, and handlers that change the
 * list while an emission is running through it. The handlers append to a local vector, so the
 * comparisons cover the order of the calls as well as their number. A removal takes effect at once
 * for handlers not yet reached, whereas a handler added during an emission waits for the next one.
 */
#include "platform/ads/AdEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::AdEvent;

TEST(AdEvent, EachTokenRemovesOnlyItsOwnSubscription) {
  AdEvent<int> event;
  std::vector<std::string> calls;
  const auto a = event.subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  const auto b = event.subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  EXPECT_NE(a, b);

  event.emit(1);
  EXPECT_TRUE(event.unsubscribe(a));
  // A token works once: a second removal reports false, and so does kNoToken, which belongs to no
  // subscription.
  EXPECT_FALSE(event.unsubscribe(a));
  EXPECT_FALSE(event.unsubscribe(AdEvent<int>::kNoToken));
  event.emit(2);

  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_EQ(event.subscriberCount(), 1u);
  // A null handler is refused with kNoToken and leaves the count at 1.
  EXPECT_EQ(event.subscribe(nullptr), AdEvent<int>::kNoToken);
  EXPECT_EQ(event.subscriberCount(), 1u);
}

// A listener subscribes when enabled and unsubscribes when disabled; after
// several cycles one emission calls its handler once.
TEST(AdEvent, EnableDisableCyclesLeaveOneSubscription) {
  AdEvent<std::string> event;
  int calls = 0;
  AdEvent<std::string>::Token token = AdEvent<std::string>::kNoToken;
  for (int cycle = 0; cycle < 3; ++cycle) {
    token = event.subscribe([&](const std::string&) { ++calls; });
    // The last cycle keeps its subscription: three are made, two removed, one is left.
    if (cycle < 2) event.unsubscribe(token);
  }
  event.emit("unit");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST(AdEvent, UnsubscribingDuringEmissionIsSafe) {
  AdEvent<int> event;
  std::vector<std::string> calls;
  // Both tokens are declared ahead of the handlers, because the first lambda captures them by
  // reference and they get their values only when subscribe returns.
  AdEvent<int>::Token self = 0;
  AdEvent<int>::Token later = 0;
  // The first handler removes itself and the third one; its captured state
  // must stay alive while it runs.
  std::string name = "first";
  self = event.subscribe([&, name](int) {
    calls.push_back(name);
    event.unsubscribe(self);
    event.unsubscribe(later);
  });
  event.subscribe([&](int) { calls.push_back("second"); });
  later = event.subscribe([&](int) { calls.push_back("third"); });

  event.emit(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(event.subscriberCount(), 1u);

  calls.clear();
  event.emit(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST(AdEvent, RemovingAnEarlierHandlerDuringEmissionSkipsNoLaterOne) {
  AdEvent<int> event;
  std::vector<std::string> calls;
  const auto first = event.subscribe([&](int) { calls.push_back("first"); });
  event.subscribe([&](int) {
    calls.push_back("second");
    // The removed handler has already run; closing the gap at once would move the third one into a
    // place the emission has passed.
    event.unsubscribe(first);
  });
  event.subscribe([&](int) { calls.push_back("third"); });
  event.emit(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(AdEvent, SubscribingDuringEmissionTakesPartFromTheNextEmission) {
  AdEvent<int> event;
  std::vector<int> added;
  event.subscribe([&](int v) {
    if (v == 1) {
      // Many subscriptions force the storage to grow while this handler runs.
      for (int i = 0; i < 64; ++i) event.subscribe([&](int w) { added.push_back(w); });
    }
  });
  event.emit(1);
  EXPECT_TRUE(added.empty());
  event.emit(2);
  EXPECT_EQ(added.size(), 64u);
  EXPECT_EQ(added.front(), 2);
}

TEST(AdEvent, NestedEmissionKeepsRemovalsDeferredUntilTheOutermostEnds) {
  AdEvent<int> event;
  std::vector<std::string> calls;
  AdEvent<int>::Token victim = 0;
  event.subscribe([&](int depth) {
    calls.push_back("outer" + std::to_string(depth));
    if (depth == 0) {
      event.unsubscribe(victim);
      // The inner emission ends while the outer one is still at its first handler. Dropping the
      // victim's entry at that point would shift the list under the outer emission; last0 shows
      // that it still finds its place.
      event.emit(1);
    }
  });
  victim = event.subscribe([&](int depth) { calls.push_back("victim" + std::to_string(depth)); });
  event.subscribe([&](int depth) { calls.push_back("last" + std::to_string(depth)); });

  event.emit(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer0", "outer1", "last1", "last0"}));
  EXPECT_EQ(event.subscriberCount(), 2u);
}

}  // namespace
