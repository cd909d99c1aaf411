// Subscriptions that end with their subscribers: a dropped token is never called again, a token
// may outlive its list, and an observer may end subscriptions while it is being told.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/observers.h"

namespace engine {
namespace {

TEST(Observers, ADroppedTokenIsNeverCalledAgainAndOneMovedKeepsItsObserver) {
  Observers<int> list;
  std::vector<int> seen;
  std::optional<Subscription> first = list.Add([&](int v) { seen.push_back(v); });
  Subscription second = list.Add([&](int v) { seen.push_back(10 * v); });
  list.Notify(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 10}));

  first.reset();
  list.Notify(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));

  // Moved, the subscription still holds; the token moved from holds nothing.
  Subscription moved = std::move(second);
  second.Reset();
  list.Notify(3);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20, 30}));
  moved = Subscription();
  list.Notify(4);
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_TRUE(list.Empty());

  // A token may outlive its list: dropping it then touches nothing (the sanitizers' builds see
  // any touch).
  Subscription late;
  {
    Observers<> gone;
    late = gone.Add([] {});
  }
  late.Reset();
}

TEST(Observers, AnObserverMayEndSubscriptionsWhileBeingTold) {
  Observers<> list;
  int firstTold = 0;
  int secondTold = 0;
  Subscription second;
  Subscription first = list.Add([&] {
    ++firstTold;
    first.Reset();   // its own
    second.Reset();  // one not told yet: it is not told now
  });
  second = list.Add([&] { ++secondTold; });
  list.Notify();
  list.Notify();
  EXPECT_EQ(firstTold, 1);
  EXPECT_EQ(secondTold, 0);
  EXPECT_TRUE(list.Empty());
}

}  // namespace
}  // namespace engine
