/*
 * Checks that an Observable hands its current value to a new observer, notifies on each Set even
 * when nothing changed, and lets an observer alter the subscriptions from inside its own call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Observable.h"

using eng::Observable;
using eng::Subscription;

TEST(Observable, EverySetNotifiesEvenWithTheSameValue) {
  Observable<int> state(0);
  std::vector<int> seen;
  Subscription s = state.Subscribe([&](const int& v) { seen.push_back(v); });
  state.Set(2);
  state.Set(2);
  state = 3;
  EXPECT_EQ(seen, (std::vector<int>{0, 2, 2, 3}));
  s.Dispose();
  state.Set(4);
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(state.Value(), 4);
}

TEST(Observable, ObserverMayDisposeItselfAndSubscribeOthersWhileNotified) {
  Observable<int> state;
  std::vector<int> seen;
  Subscription first, late;
  first = state.Subscribe(
      [&](const int& v) {
        seen.push_back(v);
        first.Dispose();
        late = state.Subscribe([&](const int& w) { seen.push_back(100 + w); }, false);
      },
      false);
  // The running observer logs 1, disposes itself and adds another; the newcomer is not called for
  // the 1 in progress, so Set(2) adds only 102.
  state.Set(1);
  state.Set(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 102}));
  EXPECT_EQ(state.ObserverCount(), 1u);
}
