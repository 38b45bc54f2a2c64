/*
 * Arms timers on a live engine, steps it in 0.1 s frames and checks in which frames the callbacks
 * run. Arming returns a Subscription that holds the timer: disposing, reassigning or dropping it
 * cancels the timer, while Detach lets it run on alone. Timers follow scaled game time unless told
 * otherwise, and they end with their owner or their engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/timing/Timer.h"

using namespace eng;

namespace {
// Frames are 0.1 s; frame N ends at game time N * 0.1.
constexpr double kDt = 0.1;
}  // namespace

TEST(Timer, FiresInTheFirstFrameItsTimeIsReachedAndNeverInItsArmingFrame) {
  struct Case {
    const char* what;
    double seconds;
    int frames;  // < 0: second based
    long long wantFrame;
  };
  const Case cases[] = {
      {"0.25 s", 0.25, -1, 3}, {"exactly 0.3 s", 0.3, -1, 3}, {"0 s", 0.0, -1, 1},
      {"1 frame", 0, 1, 1},    {"2 frames", 0, 2, 2},         {"0 frames counts as 1", 0, 0, 1},
  };
  for (const Case& c : cases) {
    // A new engine for each case makes the frame count start at 0, so wantFrame can be compared
    // directly.
    Engine e;
    long long fired = -1;
    int calls = 0;
    auto cb = [&] {
      fired = e.time().frameCount;
      ++calls;
    };
    Subscription s = c.frames < 0 ? Timer::Once(c.seconds, cb) : Timer::OnceFrames(c.frames, cb);
    EXPECT_TRUE(s.Active()) << c.what;
    e.RunFrames(6, kDt);
    EXPECT_EQ(fired, c.wantFrame) << c.what;
    EXPECT_EQ(calls, 1) << c.what;
    EXPECT_FALSE(s.Active()) << c.what;
  }
}

TEST(Timer, IntervalFirstTicksOnePeriodAfterArmingThenEveryPeriod) {
  Engine e;
  e.RunFrames(2, kDt);                                 // armed mid-run at t = 0.2
  std::vector<std::pair<long long, long long>> ticks;  // (frame, tick number)
  Subscription s = Timer::Interval(0.3, [&](long long n) { ticks.emplace_back(e.time().frameCount, n); });
  // Armed at 0.2 s, the interval is due at 0.5, 0.8 and 1.1 s, which are frames 5, 8 and 11; the
  // run stops at frame 12. Tick numbers start at 0.
  e.RunFrames(10, kDt);
  std::vector<std::pair<long long, long long>> want = {{5, 0}, {8, 1}, {11, 2}};
  EXPECT_EQ(ticks, want);
  EXPECT_TRUE(s.Active());
}

TEST(Timer, NextFrameAndEveryFrame) {
  Engine e;
  std::vector<long long> next, every;
  Subscription a = Timer::NextFrame([&] { next.push_back(e.time().frameCount); });
  // Packs tick number and frame into one value: tick 2 in frame 3 gives 203.
  Subscription b = Timer::EveryFrame([&](long long n) { every.push_back(n * 100 + e.time().frameCount); });
  e.RunFrames(3, kDt);
  EXPECT_EQ(next, (std::vector<long long>{1}));
  EXPECT_EQ(every, (std::vector<long long>{1, 102, 203}));
}

TEST(Timer, DisposeInsideOwnCallbackAndRearmInTheSameField) {
  Engine e;
  int ticks = 0;
  Subscription interval;
  // Declared first and assigned afterwards, so that the callback can reach its own subscription by
  // reference. The second Dispose shows that repeating it does no harm.
  interval = Timer::Interval(0.1, [&] {
    if (++ticks == 2) {
      interval.Dispose();
      interval.Dispose();
    }
  });
  Subscription once;
  int onceCalls = 0;
  once = Timer::Once(0.1, [&] {
    ++onceCalls;
    EXPECT_FALSE(once.Active());  // a fired one-shot is finished inside its own callback
    once.Dispose();
    // Replaces the subscription whose callback is still running. The inner lambda refers to
    // onceCalls in the test body, not to anything held by the outer callback, so it can outlive
    // that callback.
    if (onceCalls == 1) once = Timer::Once(0.1, [&] { ++onceCalls; });
  });
  e.RunFrames(6, kDt);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(onceCalls, 2);
  EXPECT_EQ(Timer::ActiveCount(), 0);
}

TEST(Timer, EmptyAndReassignedSubscriptions) {
  Engine e;
  Subscription empty;
  empty.Dispose();
  empty.Dispose();
  EXPECT_FALSE(empty.Active());
  EXPECT_TRUE(empty.Empty());

  int first = 0, second = 0;
  Subscription s = Timer::Once(0.1, [&] { ++first; });
  s = Timer::Once(0.1, [&] { ++second; });  // re-arming a field cancels what it held
  {
    Subscription scoped = Timer::Once(0.1, [&] { ++first; });
  }  // dropped: cancelled
  Subscription detached = Timer::Once(0.1, [&] { ++second; });
  detached.Detach();  // runs on without a holder
  e.RunFrames(3, kDt);
  // The replaced and the scoped timer would have raised first; the replacement and the detached
  // one each raise second once.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
}

TEST(Timer, TimeScaleZeroStopsScaledTimersOnly) {
  Engine e;
  int scaled = 0, unscaled = 0, frames = 0;
  Subscription a = Timer::Interval(0.2, [&] { ++scaled; });
  Subscription b = Timer::Interval(
      0.2, [&] { ++unscaled; }, TimeKind::Unscaled);
  Subscription c = Timer::EveryFrame([&] { ++frames; });
  Time::setTimeScale(0);
  // Ten frames are 1.0 s of unscaled time, hence five ticks of 0.2 s, while the scaled interval
  // stands still and resumes with its full 0.2 s left to wait.
  e.RunFrames(10, kDt);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 5);
  EXPECT_EQ(frames, 10);
  Time::setTimeScale(1);
  e.RunFrames(2, kDt);
  EXPECT_EQ(scaled, 1);
}

TEST(Timer, OwnerBoundTimerStopsWhenOwnerIsDestroyed) {
  Engine e;
  auto* g = GameObject::Create("Owner");
  int calls = 0;
  // Without Detach the returned temporary would cancel the timer at the end of this statement.
  // From here on only the owner g limits its life.
  Timer::Interval(
      0.1, [&] { ++calls; }, TimeKind::Scaled, g)
      .Detach();
  e.RunFrames(2, kDt);
  GameObject::Destroy(g);
  e.RunFrames(3, kDt);
  EXPECT_EQ(calls, 3);  // frames 1, 2 and 3 (destruction happens at the end of frame 3)
  EXPECT_EQ(Timer::ActiveCount(), 0);
}

TEST(Timer, StateOfADestroyedEngineIsDroppedAndANewEngineWorks) {
  int oldCalls = 0, newCalls = 0;
  Subscription kept;
  {
    Engine e;
    kept = Timer::Once(0.5, [&] { ++oldCalls; });
    e.RunFrames(1, kDt);
  }
  EXPECT_FALSE(kept.Active());
  Engine e2;
  Subscription s = Timer::Once(0.1, [&] { ++newCalls; });
  // These 10 frames last 1.0 s, longer than the 0.5 s of the old timer, so oldCalls staying 0
  // shows that it did not carry over.
  e2.RunFrames(10, kDt);
  kept.Dispose();
  EXPECT_EQ(oldCalls, 0);
  EXPECT_EQ(newCalls, 1);
}
