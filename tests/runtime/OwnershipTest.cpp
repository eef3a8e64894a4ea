/*
 * These tests check that callbacks stop once either side of the connection is gone. An event hands
 * out subscriptions that can be reset, moved or kept longer than the event itself. A behaviour
 * ties its subscriptions and wrapped callbacks to its own life, so calls made after its node is
 * destroyed are dropped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/Behaviour.h"
#include "runtime/Event.h"
#include "runtime/Node.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// Keeps what it heard in a list that outlives it, so that a call after its end is seen (and, under
// AddressSanitizer, a call into its freed memory is caught).
class Listener : public Behaviour {
 public:
  explicit Listener(std::vector<int>& heardInto) : heard(heardInto) {}
  // Listen ties the subscription to this behaviour, which is why no subscription is stored here.
  void Follow(Event<int>& event) {
    Listen(event, [this](int value) { heard.push_back(value + own); });
  }
  std::vector<int>& heard;
  // Added to each value so that the handler has to read the object itself: an event value of 1 is
  // recorded as 101.
  int own = 100;
};

TEST(Event, HandlersRemovedDuringARaiseAreNotCalledAndAResetEndsASubscription) {
  Event<int> event;
  std::vector<int> seen;
  Subscription second;
  Subscription first = event.Subscribe([&](int v) {
    seen.push_back(v);
    // The second handler is removed before its turn in the same raise; otherwise the list would
    // also hold 10.
    second.Reset();
  });
  second = event.Subscribe([&](int v) { seen.push_back(v * 10); });
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  first.Reset();
  event.Invoke(3);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(event.Count(), 0u);
}

TEST(Event, ASubscriptionMayOutliveItsEventAndAMovedOneStaysSubscribed) {
  std::vector<int> seen;
  Subscription kept;
  {
    Event<int> event;
    Subscription made = event.Subscribe([&](int v) { seen.push_back(v); });
    kept = std::move(made);
    EXPECT_FALSE(made.Active());
    event.Invoke(7);
  }
  EXPECT_EQ(seen, std::vector<int>{7});
  kept.Reset();  // the event is gone; ending its subscription touches nothing of it
  EXPECT_FALSE(kept.Active());
}

TEST(Ownership, ABehavioursSubscriptionsAndOwnedCallbacksEndWithIt) {
  TestApp app;
  std::vector<int> heard;
  Event<int> event;
  Node& node = app.world.SceneRoot().AddChild("Listener");
  Listener& listener = node.Add<Listener>(heard);
  listener.Follow(event);
  // The wrapped function can be called after the listener is gone; it then does nothing.
  std::function<void(int)> later = listener.Owned([&heard](int v) { heard.push_back(v); });
  const LifeHandle nodeLife = node.Life();
  event.Invoke(1);
  later(2);
  EXPECT_EQ(heard, (std::vector<int>{101, 2}));
  EXPECT_TRUE(nodeLife.Alive());

  node.Destroy();
  // Node and listener are freed in this frame, so their references must not be used below. The
  // life handle can still be asked.
  app.RunFrame();
  event.Invoke(3);
  later(4);
  EXPECT_EQ(heard, (std::vector<int>{101, 2})) << "nothing reaches a behaviour that is gone";
  EXPECT_FALSE(nodeLife.Alive());
  EXPECT_EQ(event.Count(), 0u);
}

TEST(Ownership, AnEmptyHandleBelongsToNobodyAndNeverDelivers) {
  int calls = 0;
  auto guarded = LifeHandle{}.Guard([&calls] { ++calls; });
  guarded();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace ludo
