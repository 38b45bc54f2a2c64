// The crown race in an offline room (this client is the master): spawning on the map's points,
// pickups, the counts and bars, the one end of a race, and the calls only the master may send.
#include <gtest/gtest.h>

#include "TeamBattleFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/Widgets.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/world/WorldWidgets.h"

using Team = RoomTypes::Team;

namespace {
rt::RpcCall crownCall(const std::string& method, rt::ValueArray args, int sender) {
  return rt::RpcCall{TeamBattleViews::kCrownUI, method, std::move(args), sender};
}
}  // namespace

class TeamBattleCrowns : public TeamBattleGame {};

TEST_F(TeamBattleCrowns, HundredPicksOfTakenPointsMakeNoCrownEvenWithAFreePoint) {
  TeamBattle_CrownPoint& spawner = *map->teamBattle_CrownPoint;
  ASSERT_EQ(map->Crowns.size(), 3u);
  // Points 0 and 1 hold something; point 2 is free.
  eng::GameObject::Create("Held", map->Crowns[0].get());
  eng::GameObject::Create("Held", map->Crowns[1].get());

  ctx->scriptedPicks = {0, 1};
  ctx->keepLastPick = true;  // every later pick is point 1 again
  EXPECT_FALSE(spawner.SpawnCrown());
  EXPECT_EQ(ctx->picks, TeamBattle_CrownPoint::kPicks);
  EXPECT_TRUE(roomCrowns().empty());

  // A pick of the free point makes one crown, on that point.
  ctx->keepLastPick = false;
  ctx->scriptedPicks = {1, 2};
  EXPECT_TRUE(spawner.SpawnCrown());
  std::vector<Crown*> made = roomCrowns();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->transform().parent(), &map->Crowns[2]->transform());
  EXPECT_EQ(made[0]->instantiationData.size(), 1u);
}

TEST_F(TeamBattleCrowns, TheSpawnerRunsOnTheModeIntervalAndOnlyOnce) {
  TeamBattle_CrownPoint& spawner = *map->teamBattle_CrownPoint;
  spawner.SpawnStart();
  spawner.SpawnStart();  // one timer, not two
  seconds(19.9);
  EXPECT_TRUE(roomCrowns().empty());
  seconds(0.2);
  EXPECT_EQ(roomCrowns().size(), 1u);
  endTime().CurrentMode = Text_EndTime::Mode::Boost;
  spawner.SpawnStart();
  seconds(10.1);
  EXPECT_EQ(roomCrowns().size(), 2u);
  map->GameStop();
  seconds(30);
  EXPECT_EQ(roomCrowns().size(), 2u);
}

TEST_F(TeamBattleCrowns, APickupCountsOnceForTheTeamAndTheCarrier) {
  GameCharacter* gc = makeOwnCharacter();
  ASSERT_NE(gc, nullptr);
  gc->CurrentTeam = Team::Blue;
  crowns().Reset();
  ctx->scriptedPicks = {0};
  ASSERT_TRUE(map->teamBattle_CrownPoint->SpawnCrown());
  Crown* crown = roomCrowns().at(0);
  const int view = crown->viewId;
  crown->Pickup(*gc);
  crown->Pickup(*gc);  // touched again in the same step
  EXPECT_EQ(crowns().BlueCount, 1);
  EXPECT_EQ(crowns().RedCount, 0);
  EXPECT_EQ(gc->crownPoint, 1);
  EXPECT_EQ(gc->StatusInfo->CrownCount->text(), "1");
  EXPECT_EQ(crowns().Text_Crown_Blue->text(), "1");
  EXPECT_FLOAT_EQ(crowns().Progress_Bar_Blue->value(), 1.0f / 3.0f);
  seconds(0.1);
  EXPECT_EQ(session.object(view), nullptr);  // removed from the room once

  // A character without a team takes the crown, but no count changes.
  gc->CurrentTeam = Team::None;
  ctx->scriptedPicks = {1};
  ASSERT_TRUE(map->teamBattle_CrownPoint->SpawnCrown());
  roomCrowns().at(0)->Pickup(*gc);
  EXPECT_EQ(crowns().BlueCount + crowns().RedCount, 1);
  EXPECT_EQ(gc->crownPoint, 2);
}

TEST_F(TeamBattleCrowns, ACrownWinFollowedByTimeUpEndsTheRaceAndPaysOnce) {
  GameCharacter* own = makeOwnCharacter();
  ASSERT_NE(own, nullptr);
  teams().CurrentTeam = Team::Red;
  crowns().Reset();
  endTime().TimeStart();
  for (int i = 0; i < 3; ++i) crowns().AddRed();
  EXPECT_TRUE(crowns().IsOnlyOne);
  EXPECT_TRUE(crowns().IsRaceOver);
  EXPECT_TRUE(crowns().TeamBattle_Action_Victory->activeSelf());
  EXPECT_EQ(controllerStops, 1);
  EXPECT_FALSE(endTime().EndTimeTimer.Active());  // the clock stops at the win
  seconds(1.1);
  EXPECT_EQ(victoryPanels, 1);

  // Another crown, the clock's end and a repeated end call change nothing more.
  crowns().AddRed();
  EXPECT_EQ(crowns().RedCount, 4);
  EXPECT_FLOAT_EQ(crowns().Progress_Bar_Red->value(), 1.0f);
  EXPECT_EQ(crowns().Text_Crown_Red->text(), "4");
  endTime().GameEnd();
  std::string why;
  EXPECT_TRUE(crowns().ReceiveCall(crownCall(CrownUI::kWinRed, {}, session.localActor()), &why)) << why;
  seconds(200);
  EXPECT_EQ(victoryPanels, 1);
  EXPECT_EQ(root->gameScoreManager->currentStarPoint, 7);
  EXPECT_EQ(gameOvers, 0);
  EXPECT_EQ(controllerStops, 1);
}

TEST_F(TeamBattleCrowns, OnlyTheMasterMayChangeTheCountsOrEndTheRace) {
  crowns().Reset();
  const int master = session.localActor();
  const int other = master + 1;
  struct Case {
    const char* method;
    rt::ValueArray args;
    int sender;
    bool accepted;
  };
  const Case cases[] = {
      {CrownUI::kSubCrwon, {rt::Value(2), rt::Value(1)}, other, false},
      {CrownUI::kAddRed, {rt::Value(5)}, other, false},
      {CrownUI::kWinBlue, {}, other, false},
      {CrownUI::kOverTime, {}, other, false},
      {CrownUI::kSubCrwon, {rt::Value(2), rt::Value(-3)}, master, false},  // would add crowns
      {CrownUI::kSubCrwon, {rt::Value(2), rt::Value("1")}, master, false},
      {CrownUI::kAddRed, {rt::Value(2)}, master, true},
      {CrownUI::kSubCrwon, {rt::Value(2), rt::Value(3)}, master, true},  // below zero: no lower bound
      {CrownUI::kSubCrwon, {rt::Value(7), rt::Value(3)}, master, true},  // no such team: ignored
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(crowns().ReceiveCall(crownCall(c.method, c.args, c.sender), &why), c.accepted)
        << c.method << " from " << c.sender << ": " << why;
  }
  EXPECT_EQ(crowns().RedCount, -1);
  EXPECT_EQ(crowns().BlueCount, 0);
  EXPECT_FALSE(crowns().IsRaceOver);

  // Through the network handler: a refused call is counted and changes nothing.
  registry.onRpc(nullptr, crownCall(CrownUI::kWinBlue, {}, other));
  EXPECT_EQ(net->RefusedCalls(), 1u);
  EXPECT_FALSE(crowns().IsRaceOver);
  EXPECT_TRUE(ctx->warned("only the master client"));
}
