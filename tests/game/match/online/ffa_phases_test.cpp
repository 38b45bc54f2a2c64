// The free-for-all phase machine on its own (the room client's offline room, where this copy is
// the master): the timeline of the phases, markers and floods for long and short cycles, a cycle
// with nothing left to flood, the room closing in the final fight, and the checks on the calls it
// receives.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "OnlineFixture.h"

using namespace online_test;
using State = MasterClientManager_FFAMode::State;

namespace {

// What happened when, in game seconds after the machine started.
struct Timeline {
  std::map<int, double> phaseAt;  // phase -> start
  std::vector<double> markersAt;  // each marker shown
  std::vector<double> floodsAt;   // each area flooded
  double golemAt = -1;
  double closedAt = -1;
};

Timeline record(Copy& c, double seconds, const std::function<void()>& step) {
  Timeline t;
  const double t0 = eng::Time::time();
  int lastPhase = -1, lastMarkers = 0, lastFloods = 0;
  while (eng::Time::time() - t0 < seconds) {
    step();
    const double now = eng::Time::time() - t0;
    const int phase = static_cast<int>(c.ffa->CurrentState);
    if (phase != lastPhase) t.phaseAt[phase] = now;
    lastPhase = phase;
    // A marker shows until its area floods.
    if (c.markersShown() > lastMarkers) t.markersAt.push_back(now);
    if (c.flooded() > lastFloods) t.floodsAt.push_back(now);
    lastMarkers = c.markersShown();
    lastFloods = c.flooded();
    const rt::RoomState* r = c.session.room();
    if (t.golemAt < 0 && r && r->properties.count("GolemTime")) t.golemAt = now;
    if (t.closedAt < 0 && r && !r->open) t.closedAt = now;
  }
  return t;
}

void expectNear(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 0.11) << what;
}

}  // namespace

class PhaseMachine : public Matches {
 protected:
  Timeline run(const std::string& cycle, double seconds) {
    Copy& c = add("Solo");
    c.ffaContext.cycle = cycle;
    offline(c);
    c.ffa->Init();
    c.ffa->NextState();
    EXPECT_EQ(c.ffa->CurrentState, State::Start);
    return record(c, seconds, [this] {
      for (auto& x : copies) x->session.service();
      engine.Step(0.05);
    });
  }
};

TEST_F(PhaseMachine, LongCyclesFollowTheTimelineUpToTheFinalFight) {
  const double T = 20;
  Timeline t = run("20", 135);
  Copy& c = *copies[0];
  for (int n = 1; n <= 5; ++n) expectNear(t.phaseAt[1 + n], 10 + (n - 1) * T, "Lock_" + std::to_string(n));
  expectNear(t.phaseAt[7], 10 + 5 * T, "Lock_All");
  expectNear(t.phaseAt[8], 10 + 6 * T, "FightTime");
  ASSERT_EQ(t.markersAt.size(), 6u);
  ASSERT_EQ(t.floodsAt.size(), 6u);
  for (int n = 1; n <= 6; ++n) {
    expectNear(t.markersAt[n - 1], n * T, "marker " + std::to_string(n));
    expectNear(t.floodsAt[n - 1], 10 + n * T, "flood " + std::to_string(n));
  }
  expectNear(t.golemAt, 20 + 5 * T, "golem step");
  expectNear(t.closedAt, 10 + 6 * T, "room closed");
  EXPECT_FALSE(c.session.room()->visible);
  EXPECT_EQ(c.ffaContext.botFills, 1);          // the last fill at Lock_All
  EXPECT_EQ(c.ffaContext.decreaseMessages, 6);  // one message per flood
  EXPECT_EQ(c.flooded(), 6);
  EXPECT_EQ(c.markersShown(), 0);
  // The room remembers the phase and every flooded area.
  const rt::Properties& p = c.session.room()->properties;
  EXPECT_EQ(p.at("FFAModeState").asString(), "8");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p.at("OpenLava_" + std::to_string(i)).asString(), "1");
  // FightTime stays.
  c.ffa->NextState();
  EXPECT_EQ(c.ffa->CurrentState, State::FightTime);
}

TEST_F(PhaseMachine, ShortCyclesShowTheMarkerAtTheCycleStart) {
  const double T = 8;
  Timeline t = run("8", 35);
  ASSERT_GE(t.markersAt.size(), 3u);
  for (int n = 1; n <= 3; ++n) {
    const double start = 10 + (n - 1) * T;
    expectNear(t.phaseAt[1 + n], start, "Lock_" + std::to_string(n));
    // The marker timer fires at once: the first frame after the cycle began.
    EXPECT_GE(t.markersAt[n - 1], start) << n;
    EXPECT_LE(t.markersAt[n - 1], start + 0.11) << n;
    expectNear(t.floodsAt[n - 1], start + T, "flood " + std::to_string(n));
  }
}

TEST_F(PhaseMachine, ACycleWithEveryAreaFloodedSelectsNothingAndStillMovesOn) {
  Copy& c = add("Solo");
  offline(c);
  c.ffa->Init();
  for (auto& a : c.map->LavaAreas) a->SetActive(true);
  c.ffa->CurrentState = State::Lock_5;
  c.ffa->NextState();  // Lock_All
  EXPECT_FALSE(c.ffa->selectLavaArea);
  const int messages = c.ffaContext.decreaseMessages;
  play(21);
  EXPECT_EQ(c.ffa->CurrentState, State::FightTime);
  EXPECT_EQ(c.ffaContext.decreaseMessages, messages);
  EXPECT_EQ(c.markersShown(), 0);
  EXPECT_EQ(c.session.room()->properties.count("OpenLava_0"), 0u);
}

TEST_F(PhaseMachine, InitStopsTheTimersOfAnEarlierMatch) {
  Copy& c = add("Solo");
  offline(c);
  c.ffa->Init();
  c.ffa->NextState();  // Start, its timer armed
  play(5);
  c.ffa->Init();  // a new match starts before the timer fired
  play(10);
  EXPECT_EQ(c.ffa->CurrentState, State::None);
}

TEST(PhaseMachineCalls, TheOpenAreaListIsReadStrictly) {
  using M = MasterClientManager_FFAMode;
  EXPECT_EQ(M::ParseOpenLavaList("[]", 6), std::vector<int>{});
  EXPECT_EQ(M::ParseOpenLavaList("[0,3]", 6), (std::vector<int>{0, 3}));
  for (const char* bad : {"", "[", "0,3", "[0,,3]", "[0,6]", "[-1]", "[0, 3]", "[a]", "[3]x"})
    EXPECT_FALSE(M::ParseOpenLavaList(bad, 6)) << bad;
}

TEST_F(PhaseMachine, CallsAreAcceptedFromTheMasterOnlyAndWithIndicesInRange) {
  Copy& c = add("Solo");
  offline(c);
  const int master = c.session.masterActor();
  auto call = [&](const std::string& method, rt::ValueArray args, int sender) {
    rt::RpcCall k;
    k.viewId = c.ffa->viewId;
    k.method = method;
    k.args = std::move(args);
    k.sender = sender;
    std::string why;
    return c.ffa->ReceiveCall(k, &why);
  };
  using V = rt::Value;
  EXPECT_FALSE(call("PunRPC_ShowDangerArea", {V(2)}, master + 1));
  EXPECT_EQ(c.flooded(), 0);
  EXPECT_FALSE(call("PunRPC_ShowDangerArea", {V(6)}, master));
  EXPECT_FALSE(call("PunRPC_ShowDangerPoint", {V(-1)}, master));
  EXPECT_FALSE(call("PunRPC_SelectDangerPoint", {V("2")}, master));
  EXPECT_FALSE(call("PunRPC_NextState", {V(9)}, master));
  EXPECT_FALSE(call("PunRPC_SyncData", {V(4), V("[0,7]")}, master));
  EXPECT_FALSE(call("PunRPC_SyncData", {V(4)}, master));
  EXPECT_FALSE(call("PunRPC_Unknown", {}, master));
  EXPECT_EQ(c.ffa->refusedCalls, 8);
  EXPECT_EQ(c.flooded(), 0);
  EXPECT_EQ(c.ffa->CurrentState, State::None);

  EXPECT_TRUE(call("PunRPC_ShowDangerPoint", {V(2)}, master));
  EXPECT_TRUE(c.map->LavaAreaDangers[2]->activeSelf());
  EXPECT_TRUE(call("PunRPC_ShowDangerArea", {V(2)}, master));
  EXPECT_TRUE(c.map->LavaAreas[2]->activeSelf());
  EXPECT_FALSE(c.map->LavaAreaDangers[2]->activeSelf());
  EXPECT_TRUE(call("PunRPC_SyncData", {V(4), V("[0,3]")}, master));
  EXPECT_EQ(c.ffa->CurrentState, State::Lock_3);
  EXPECT_EQ(c.flooded(), 3);
}
