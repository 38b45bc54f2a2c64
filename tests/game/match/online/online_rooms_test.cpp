// Copies of the match meeting in rooms of the loopback room server: the free-for-all phases as
// the other copies see them, a late joiner's sync, the master leaving in the middle of a lava
// cycle, calls from anyone but the master; the 10 vs 10 registry and clock across copies.
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/GameCharacter.h"
#include "realtime/Harness.h"

using namespace online_test;
using State = MasterClientManager_FFAMode::State;
using Team = RoomTypes::Team;

namespace {
std::string prop(Copy& c, const std::string& key) {
  const rt::RoomState* r = c.session.room();
  if (!r) return "<no room>";
  auto it = r->properties.find(key);
  return it == r->properties.end() ? "<absent>" : it->second.toString();
}
}  // namespace

class OnlineRooms : public Matches {
 protected:
  rt::test::TestServer server;
};

TEST_F(OnlineRooms, FreeForAllPhasesReachEveryCopyAndSurviveTheMasterLeaving) {
  Copy& a = add("A");
  Copy& b = add("B");
  Copy& late = add("Late");
  for (Copy* c : {&a, &b, &late}) c->ffaContext.cycle = "10";
  enter(a, server.port(), "FFA_0_1000_room1", true);
  enter(b, server.port(), "FFA_0_1000_room1", false);
  a.ffa->Init();
  b.ffa->Init();
  late.ffa->Init();
  a.ffa->NextState();

  // Start, then Lock_1 at 10 s: B follows the phase and the marker of the chosen area.
  ASSERT_TRUE(pump([&] { return b.ffa->CurrentState == State::Lock_1; }));
  ASSERT_TRUE(b.ffa->selectLavaArea);
  EXPECT_EQ(b.ffa->selectLavaArea->idx, a.ffa->selectLavaArea->idx);
  const size_t first = static_cast<size_t>(a.ffa->selectLavaArea->idx);
  ASSERT_TRUE(pump([&] { return b.map->LavaAreaDangers[first]->activeSelf(); }));
  // The first flood at 20 s, on both copies, with the map-shrink message on each.
  ASSERT_TRUE(pump([&] { return b.flooded() == 1; }));
  EXPECT_TRUE(b.map->LavaAreas[first]->activeSelf());
  EXPECT_FALSE(b.map->LavaAreaDangers[first]->activeSelf());
  EXPECT_TRUE(a.map->LavaAreas[first]->activeSelf());
  EXPECT_EQ(b.ffaContext.decreaseMessages, 1);

  // A player joining during Lock_3 learns the phase and the two flooded areas.
  ASSERT_TRUE(pump([&] { return a.ffa->CurrentState == State::Lock_3; }, 0.05, 15000));
  enter(late, server.port(), "FFA_0_1000_room1", false);
  ASSERT_TRUE(pump([&] { return late.count("PunRPC_SyncData") == 1; }));
  EXPECT_EQ(late.ffa->CurrentState, State::Lock_3);
  EXPECT_EQ(late.flooded(), 2);
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(late.map->LavaAreas[i]->activeSelf(), a.map->LavaAreas[i]->activeSelf()) << i;
  EXPECT_EQ(b.count("PunRPC_SyncData"), 1);  // its own, when it joined

  // The master leaves while Lock_3's marker shows: B (the lowest actor) takes over, hides the
  // marker everywhere and runs Lock_3 again with a full cycle from the room's phase.
  ASSERT_TRUE(pump([&] { return b.markersShown() == 1; }, 0.05, 15000));
  a.session.disconnect();
  ASSERT_TRUE(pump([&] { return b.session.isMasterClient(); }));
  EXPECT_EQ(b.markersShown(), 0);
  ASSERT_TRUE(pump([&] { return b.ffa->selectLavaArea && static_cast<bool>(b.ffa->GameTimer); }));
  EXPECT_EQ(b.ffa->CurrentState, State::Lock_3);
  EXPECT_EQ(late.markersShown(), 0);
  const double resumedAt = eng::Time::time();
  ASSERT_TRUE(pump([&] { return late.flooded() == 3; }, 0.05, 15000));
  EXPECT_NEAR(eng::Time::time() - resumedAt, 10.0, 0.5);
  ASSERT_TRUE(pump([&] { return late.ffa->CurrentState == State::Lock_4 && prop(late, "FFAModeState") == "5"; }));
  // The new master drives the rest of the match to the final fight, closing the room.
  ASSERT_TRUE(pump([&] { return late.ffa->CurrentState == State::FightTime; }, 0.05, 20000));
  EXPECT_EQ(late.flooded(), 6);
  EXPECT_EQ(b.flooded(), 6);
  EXPECT_EQ(prop(late, "GolemTime"), "1");
  EXPECT_EQ(late.count("PunRPC_ChangeGolem"), 1);
  ASSERT_TRUE(pump([&] { return late.session.room() && !late.session.room()->open; }));
  EXPECT_TRUE(late.refused.empty());
  EXPECT_TRUE(b.refused.empty());
}

TEST_F(OnlineRooms, OnlyTheMasterDrivesThePhases) {
  Copy& a = add("A");
  Copy& b = add("B");
  enter(a, server.port(), "FFA_0_1_r", true);
  enter(b, server.port(), "FFA_0_1_r", false);
  // A copy that is not the master sends the master's calls: every copy refuses them.
  b.session.rpc(b.ffa->viewId, "PunRPC_ShowDangerArea", rt::RpcTarget::Others, {rt::Value(1)});
  b.session.rpc(b.ffa->viewId, "PunRPC_NextState", rt::RpcTarget::Others, {rt::Value(8)});
  b.ffa->NextState();  // not the master: nothing
  ASSERT_TRUE(pump([&] { return a.refused.size() == 2; }));
  EXPECT_EQ(a.flooded(), 0);
  EXPECT_EQ(a.ffa->CurrentState, State::None);
  EXPECT_EQ(b.ffa->CurrentState, State::None);
  // The master's own area index out of range is refused on the receiving copy.
  a.session.rpc(a.ffa->viewId, "PunRPC_ShowDangerArea", rt::RpcTarget::Others, {rt::Value(40)});
  ASSERT_TRUE(pump([&] { return b.refused.size() == 1; }));
  EXPECT_EQ(b.flooded(), 0);
}

TEST_F(OnlineRooms, TheTeamRegistryTakesOnlyTheSendersOwnKeyAndMarksLeaversExactly) {
  Copy& a = add("A");
  Copy& b = add("B");
  Copy& c = add("C");
  enter(a, server.port(), "Team10v10_1_1000_t", true);
  enter(b, server.port(), "Team10v10_1_1000_t", false);
  enter(c, server.port(), "Team10v10_1_1000_t", false);
  const int ab = b.session.localActor();
  const std::string bKey = "Blue_Player_" + std::to_string(ab);
  b.session.rpc(b.team->viewId, "PunRPC_AddTeamInfo", rt::RpcTarget::MasterClient,
                {rt::Value(bKey), rt::Value("1200")});
  // Someone else's key, a value that is no number, a key of no team: refused by the master.
  b.session.rpc(b.team->viewId, "PunRPC_AddTeamInfo", rt::RpcTarget::MasterClient,
                {rt::Value("Red_Player_" + std::to_string(c.session.localActor())), rt::Value("5")});
  b.session.rpc(b.team->viewId, "PunRPC_AddTeamInfo", rt::RpcTarget::MasterClient, {rt::Value(bKey), rt::Value("12x")});
  b.session.rpc(b.team->viewId, "PunRPC_AddTeamInfo", rt::RpcTarget::MasterClient,
                {rt::Value("State"), rt::Value("GameStart")});
  ASSERT_TRUE(pump([&] { return a.refused.size() == 3 && prop(c, bKey) == "1200"; }));
  EXPECT_EQ(prop(c, "State"), "<absent>");
  // Keys of actors whose numbers start with another's: only the leaver's own keys change.
  const std::string aKey = "Red_Player_" + std::to_string(a.session.localActor());
  const std::string lookalike = "Blue_Player_" + std::to_string(ab) + "1";
  a.team->PunRPC_AddTeamInfo(aKey, "1500");
  a.team->PunRPC_AddTeamInfo(lookalike, "77");
  ASSERT_TRUE(pump([&] { return prop(c, lookalike) == "77"; }));
  b.session.disconnect();
  ASSERT_TRUE(pump([&] { return prop(c, bKey) == "-1"; }));
  EXPECT_EQ(prop(c, lookalike), "77");
  EXPECT_EQ(prop(c, aKey), "1500");
  // The master leaves: the next master marks it.
  a.session.disconnect();
  ASSERT_TRUE(pump([&] { return prop(c, aKey) == "-1"; }));
  EXPECT_TRUE(c.session.isMasterClient());
  // The sums skip the leavers.
  Team10vs10Manager::TeamSums sums = Team10vs10Manager::SumRegistry(c.session.room()->properties);
  EXPECT_EQ(sums.blue, 77);
  EXPECT_EQ(sums.red, 0);
}

TEST_F(OnlineRooms, AJoiningPlayerTakesTheWeakerTeamAndRegistersThroughTheMaster) {
  Copy& a = add("A");
  Copy& b = add("B");
  enter(a, server.port(), "Team10v10_1_1000_w", true);
  enter(b, server.port(), "Team10v10_1_1000_w", false);
  a.team->PunRPC_AddTeamInfo("Red_Player_1", "1500");
  a.team->PunRPC_AddTeamInfo("Red_Player_7", "-1");
  a.team->PunRPC_AddTeamInfo("Blue_Player_8", "1200");
  ASSERT_TRUE(pump([&] { return prop(b, "Blue_Player_8") == "1200"; }));
  // B's own spinner, a networked object of B.
  rt::InstantiateOptions o;
  rt::NetObject* obj = b.session.instantiate("Probe", o);
  ASSERT_TRUE(obj);
  eng::GameObject* g = eng::GameObject::Create("Probe", b.root);
  auto* view = g->AddComponent<CharacterNetView>();
  view->client = &b.session;
  view->viewId = obj->viewId();
  auto* gc = g->AddComponent<GameCharacter>();
  gc->photonView = view;
  gc->currentPlayerType = GameCharacter::PlayerType::Player;
  gc->LadderScore = 900;
  // Red 1500 (the leaver's -1 skipped) against Blue 1200: Blue.
  EXPECT_EQ(b.team->WhereMyTeam(*gc), Team::Blue);
  const std::string key = "Blue_Player_" + std::to_string(b.session.localActor());
  ASSERT_TRUE(pump([&] { return prop(b, key) == "900"; }));
  EXPECT_TRUE(a.refused.empty());
  // Now Blue sums 2100: the next own player goes Red.
  EXPECT_EQ(b.team->WhereMyTeam(*gc), Team::Red);
}

TEST_F(OnlineRooms, TheTeamBattleClockEndsTheMatchOnceOnEveryCopy) {
  Copy& a = add("A");
  Copy& b = add("B");
  Copy& late = add("Late");
  for (Copy* c : {&a, &b, &late}) {
    c->teamContext.seconds = 20;
    c->teamContext.clearEffect = 2;  // defeat
  }
  a.teamContext.clearEffect = 1;  // A's side won
  late.teamContext.leadsAlone = true;
  // Each copy starts its clock at the full length when it has joined, as the match start does.
  for (Copy* c : {&a, &b, &late}) c->onJoined.fn = [c] { c->team->CallGameStart(); };
  enter(a, server.port(), "Team10v10_1_1000_c", true);
  EXPECT_NEAR(static_cast<double>(a.team->GetRemainTime()), 20, 1);
  play(3);
  // A joiner's own start is re-based on the master's remaining time.
  enter(b, server.port(), "Team10v10_1_1000_c", false);
  ASSERT_TRUE(pump([&] { return b.count("PunRPC_SetTimeText") == 1; }));
  EXPECT_NEAR(static_cast<double>(b.team->GetRemainTime()), static_cast<double>(a.team->GetRemainTime()), 1);
  EXPECT_LT(b.team->GetRemainTime(), 18);
  play(5);
  enter(late, server.port(), "Team10v10_1_1000_c", false);
  ASSERT_TRUE(pump([&] { return late.count("PunRPC_SetTimeText") == 1; }));
  EXPECT_NEAR(static_cast<double>(late.team->GetRemainTime()), static_cast<double>(a.team->GetRemainTime()), 1);
  EXPECT_EQ(b.team->matchEnds + late.team->matchEnds + a.team->matchEnds, 0);
  // Every copy ends once when its clock runs out; the outcome follows 2 s later.
  ASSERT_TRUE(
      pump([&] { return a.team->matchEnds == 1 && b.team->matchEnds == 1 && late.team->matchEnds == 1; }, 0.05, 20000));
  play(3);
  for (Copy* c : {&a, &b, &late}) {
    EXPECT_EQ(c->team->matchEnds, 1) << c->root->name();
    EXPECT_FALSE(c->team->GameTimeTimerDispose) << c->root->name();
  }
  EXPECT_EQ(a.teamContext.outcomes, std::vector<std::string>{"team result"});
  EXPECT_EQ(b.teamContext.outcomes, std::vector<std::string>{"game over"});
  EXPECT_EQ(late.teamContext.outcomes, std::vector<std::string>{"last survivor"});
  // A late time from the master after the end changes nothing more.
  a.team->SetTimeText(5);
  play(7);
  EXPECT_EQ(b.team->matchEnds, 1);
}
