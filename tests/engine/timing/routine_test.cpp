/*
 * Drives coroutines frame by frame at 0.1 s and compares a shared log of "text@frame" entries with
 * the expected order. Host supplies most of the routine bodies, and note() stamps each entry with
 * the current engine's frame count. StartRoutine runs a body up to its first wait, and RunFrames
 * then resumes it as its waits end. The fixture gives each test a fresh engine, host and log.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/timing/Routine.h"

using namespace eng;

namespace {
constexpr double kDt = 0.1;

std::vector<std::string> g_log;

// Reads the current engine, so one must be alive whenever a routine logs.
long long frame() { return Engine::current().time().frameCount; }
void note(const std::string& s) { g_log.push_back(s + "@" + std::to_string(frame())); }

class Host : public Component {
 public:
  Routine Waits() {
    note("begin");
    co_await WaitSeconds{0.25};
    note("seconds");
    co_await WaitFrames{2};
    note("frames");
    co_await WaitNextFrame{};
    note("next");
    co_await WaitEndOfFrame{};
    note("end");
  }
  Routine Ticker(std::string tag) {
    for (;;) {
      co_await WaitNextFrame{};
      note(tag);
    }
  }
  Routine Leaf(double s) {
    co_await WaitSeconds{s};
    note("leaf");
  }
  Routine Parent() {
    note("parent");
    co_await Leaf(0.2);
    note("after-leaf");
  }
  // The stop comes while the body is still running, so it takes effect at the next wait: "a" is
  // logged and "never" is not.
  Routine StopsItself() {
    note("a");
    StopRoutine(this, "self");
    co_await WaitNextFrame{};
    note("never");
  }
  Routine Throws() {
    co_await WaitNextFrame{};
    throw std::runtime_error("boom");
  }
};

struct RoutineTest : ::testing::Test {
  void SetUp() override { g_log.clear(); }
  // Must stay declared before host: members initialise in declaration order, and host's object is
  // created in this engine.
  Engine e;
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
};
}  // namespace

TEST_F(RoutineTest, WaitsResumeInTheExpectedFrames) {
  RoutineHandle h = StartRoutine(host, host->Waits());
  EXPECT_EQ(g_log, (std::vector<std::string>{"begin@0"}));  // runs at once up to its first wait
  // 0.25 s is first reached in frame 3 (0.3 s), two more frames give 5, the next one 6, and the
  // end-of-frame wait is over within frame 6.
  e.RunFrames(8, kDt);
  EXPECT_EQ(g_log, (std::vector<std::string>{"begin@0", "seconds@3", "frames@5", "next@6", "end@6"}));
  EXPECT_TRUE(h.Done());
  EXPECT_EQ(RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineAndAChildPart) {
  StartRoutine(host, host->Parent(), "parent");
  // The host comes in as a parameter because the coroutine frame keeps its own copy of parameters,
  // while a capture would live in the lambda object.
  auto waiter = [](Host* h) -> Routine {
    RoutineHandle leaf = StartRoutine(h, h->Leaf(0.1));
    co_await leaf;
    note("waited");
    co_await leaf;  // already ended: no wait
    note("again");
  };
  StartRoutine(host, waiter(host));
  // The 0.1 s leaf ends in frame 1 and its waiter goes on in that same frame; Parent's 0.2 s leaf
  // ends in frame 2.
  e.RunFrames(4, kDt);
  EXPECT_EQ(g_log, (std::vector<std::string>{"parent@0", "leaf@1", "waited@1", "again@1", "leaf@2", "after-leaf@2"}));
}

TEST_F(RoutineTest, StoppingAParentStopsItsChildPart) {
  StartRoutine(host, host->Parent(), "parent");
  e.RunFrames(1, kDt);
  StopRoutine(host, "parent");
  EXPECT_EQ(RunningRoutineCount(host), 0);
  e.RunFrames(3, kDt);
  EXPECT_EQ(g_log, (std::vector<std::string>{"parent@0"}));
}

TEST_F(RoutineTest, StopByNameStopsEveryInstanceAndUnknownNamesAreHarmless) {
  // The factory is registered under a name, and starting by that name twice gives two independent
  // tickers.
  RegisterRoutine(host, "tick", [this] { return host->Ticker("t"); });
  EXPECT_TRUE(StartRoutine(host, "tick").Running());
  EXPECT_TRUE(StartRoutine(host, "tick").Running());
  StartRoutine(host, host->Ticker("other"), "other");
  EXPECT_FALSE(StartRoutine(host, "missing").Running());
  StopRoutine(host, "missing");
  e.RunFrames(1, kDt);
  StopRoutine(host, "tick");
  e.RunFrames(1, kDt);
  EXPECT_EQ(g_log, (std::vector<std::string>{"t@1", "t@1", "other@1", "other@2"}));
  StopAllRoutines(host);
  EXPECT_EQ(RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, StopInsideItselfAndAThrowingRoutineEnd) {
  RoutineHandle self = StartRoutine(host, host->StopsItself(), "self");
  // The exception in frame 1 ends this routine and does not come out of RunFrames.
  RoutineHandle bad = StartRoutine(host, host->Throws());
  e.RunFrames(3, kDt);
  EXPECT_TRUE(self.Done());
  EXPECT_TRUE(bad.Done());
  EXPECT_EQ(g_log, (std::vector<std::string>{"a@0"}));
}

TEST_F(RoutineTest, DeactivatedOrDestroyedOwnerStopsItsRoutines) {
  auto* other = GameObject::Create("Other")->AddComponent<Host>();
  StartRoutine(host, host->Ticker("h"));
  StartRoutine(other, other->Ticker("o"));
  e.RunFrames(1, kDt);
  host->gameObject()->SetActive(false);
  GameObject::Destroy(other->gameObject());
  e.RunFrames(2, kDt);
  EXPECT_EQ(g_log, (std::vector<std::string>{"h@1", "o@1", "o@2"}));  // destruction is at frame end
  EXPECT_EQ(RunningRoutineCount(), 0);
  // An inactive owner cannot start routines; after reactivation it can.
  EXPECT_FALSE(StartRoutine(host, host->Ticker("h")).Running());
  host->gameObject()->SetActive(true);
  EXPECT_TRUE(StartRoutine(host, host->Ticker("h")).Running());
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsOnly) {
  auto waits = [](TimeKind k, const char* tag) -> Routine {
    co_await WaitSeconds{0.2, k};
    note(tag);
  };
  StartRoutine(host, waits(TimeKind::Scaled, "scaled"));
  StartRoutine(host, waits(TimeKind::Unscaled, "unscaled"));
  Time::setTimeScale(0);
  // The unscaled wait reaches 0.2 s in frame 2. The scaled one gains nothing in five frames, then
  // 0.1 s in each of frames 6 and 7.
  e.RunFrames(5, kDt);
  Time::setTimeScale(1);
  e.RunFrames(2, kDt);
  EXPECT_EQ(g_log, (std::vector<std::string>{"unscaled@2", "scaled@7"}));
}

// Does without the fixture because the engine has to die in mid-test, so it clears the log itself.
// The handle outlives its engine and must still answer Done().
TEST(RoutineEngine, RoutinesOfADestroyedEngineAreFreedNotResumed) {
  g_log.clear();
  RoutineHandle h;
  {
    Engine e;
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    h = StartRoutine(host, host->Ticker("x"));
    e.RunFrames(1, kDt);
  }
  EXPECT_TRUE(h.Done());
  Engine e2;
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  StartRoutine(host, host->Ticker("y"));
  e2.RunFrames(1, kDt);
  EXPECT_EQ(g_log, (std::vector<std::string>{"x@1", "y@1"}));
}
