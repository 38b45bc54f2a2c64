// The 3 vs 3 map's item points in an offline room (this client is the master): heal kits, stars
// and jewels refill their points, and the dash pad boosts a character once.
#include <gtest/gtest.h>

#include "TeamBattleFixture.h"
#include "engine/core/Transform.h"
#include "game/battle/world/GroundItems.h"
#include "game/battle/world/TeamBattlePoints.h"
#include "game/battle/world/WorldPool.h"

namespace {
int activeChildren(eng::GameObject& point) {
  int n = 0;
  for (const auto& ch : point.children()) n += ch->activeSelf() ? 1 : 0;
  return n;
}
}  // namespace

class TeamBattlePoints : public TeamBattleGame {};

TEST_F(TeamBattlePoints, AHealPointRefillsOnlyWhenItsKitIsGone) {
  TeamBattle_HealPoint& heal = *map->teamBattle_HealPoints[0];
  eng::GameObject& point = *heal.gameObject();
  heal.SpawnStart();
  heal.SpawnStart();  // one check, not two
  seconds(14.9);
  EXPECT_EQ(point.transform().childCount(), 0);
  seconds(0.4);
  ASSERT_EQ(point.transform().childCount(), 1);
  HealKit* kit = point.transform().GetChild(0)->gameObject()->GetComponent<HealKit>();
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(heal.CurrentState, TeamBattle_HealPoint::State::None);

  // While the kit is there nothing more comes; it sinks after 30 s and the point refills 15 s later.
  seconds(29);
  EXPECT_EQ(point.transform().childCount(), 1);
  seconds(2);
  EXPECT_EQ(point.transform().childCount(), 0);
  EXPECT_EQ(heal.CurrentState, TeamBattle_HealPoint::State::Spawning);
  seconds(15.5);
  EXPECT_EQ(point.transform().childCount(), 1);

  heal.Reset();
  EXPECT_FALSE(heal.SpawnTimer.Active());
  EXPECT_FALSE(heal.spawnHealKitTimer.Active());
}

TEST_F(TeamBattlePoints, AStarPointCountsAReturnedStarAsFree) {
  TeamBattle_StarPoint& star = *map->teamBattle_StarPoints[0];
  eng::GameObject& point = *star.gameObject();
  star.Reset();
  star.SpawnStart();
  seconds(10.3);
  ASSERT_EQ(activeChildren(point), 1);
  eng::GameObject* first = point.transform().GetChild(0)->gameObject();
  EXPECT_FLOAT_EQ(first->transform().localScale().x, 0.5f);
  WorldPool::Despawn(WorldPool::kGamePlayPool, first);  // taken: back to the pool, still under the point
  EXPECT_FALSE(star.IsHealKit());
  seconds(10.3);
  EXPECT_EQ(activeChildren(point), 1);

  // The match reset clears the point.
  star.ChildDelete();
  EXPECT_EQ(point.transform().childCount(), 0);
}

TEST_F(TeamBattlePoints, AJewelCycleEndsAfterAHundredFailedTriesAndWaitsForTheNextOne) {
  ctx->balance->jewelryGold = {"10", "20", "30", "40", "50", "60"};
  for (auto& p : map->Jewels) eng::GameObject::Create("Held", p.get());
  TeamBattle_JewelPoint& jewels = *map->teamBattle_JewelPoint;
  jewels.SpawnStart();
  seconds(5.25);
  EXPECT_EQ(ctx->picks, TeamBattle_JewelPoint::kTries);
  EXPECT_FALSE(jewels.SpawnJewelsTimer.Active());

  // A point frees up: nothing until the next cycle at 10 s.
  eng::GameObject::Destroy(map->Jewels[5]->transform().GetChild(0)->gameObject());
  seconds(4.5);
  EXPECT_EQ(activeChildren(*map->Jewels[5]), 0);
  ctx->scriptedPicks = {5, 3};  // the point, then the jewel type
  seconds(0.6);
  ASSERT_EQ(activeChildren(*map->Jewels[5]), 1);
  auto* jewel = map->Jewels[5]->transform().GetChild(0)->gameObject()->GetComponent<GroundItem_Jewel>();
  ASSERT_NE(jewel, nullptr);
  EXPECT_EQ(jewel->index, 3);
  EXPECT_EQ(jewel->exp, 40);
  EXPECT_FLOAT_EQ(jewel->transform().localScale().x, 0.35f);
}

TEST_F(TeamBattlePoints, ADashPadBoostsACharacterThatIsNotAlreadyBoosted) {
  GameCharacter* gc = makeOwnCharacter();
  ASSERT_NE(gc, nullptr);
  int boosts = 0;
  ctx->mapSpeedUp = [&](GameCharacter& c) {
    ++boosts;
    c.IsMapSpeedUp = true;
  };
  auto* pad = map->gameObject()->GetComponentInChildren<TeamBattle_DashPoint>();
  ASSERT_NE(pad, nullptr);
  pad->OnTriggerEnter(gc->mSphereCollider.get());
  pad->OnTriggerEnter(gc->mSphereCollider.get());
  EXPECT_EQ(boosts, 1);
}
