// Deaths on the master client: the kill message, game over for the own player, the drops, the
// dead count, the bot's removal and kill count, the dead zone, the idle removal; and the ladder
// score table.
#include "CombatFixture.h"
#include "engine/timing/Timer.h"
#include "game/battle/character/LadderScoreRules.h"

namespace {

class Death : public OfflineArena {
 protected:
  std::string DeadCount() {
    auto v = ctx.RoomProperty(GameCharacter::kDeadCount);
    return v ? v->toString() : "absent";
  }
};

bool near(eng::Vector3 p, eng::Vector3 centre, float y) {
  return std::abs(p.x - centre.x) <= 2 && std::abs(p.z - centre.z) <= 2 && p.y == y;
}

}  // namespace

TEST_F(Death, TheOwnPlayerKilledByABotNamesBothAsksForGameOverAndDropsItsItems) {
  GameCharacter* me = MakeMine({0, 8, 0});
  GameCharacter* bot = MakeBot({0, 8, 5});
  ASSERT_NE(me, nullptr);
  ASSERT_NE(bot, nullptr);
  Landed(*me, {4, 0, 6});
  Landed(*bot, {5, 0, 6});
  me->SetCurrentStarPoint(3);
  bot->currentDamagePower = 1000;
  ctx.messages.clear();

  Frames(1, 0.02);
  EXPECT_TRUE(me->isDead);
  EXPECT_FALSE(bot->isDead);
  EXPECT_EQ(ctx.messages, std::vector<std::string>{"Bolt knocked out Ann"});
  EXPECT_EQ(ctx.gameOvers, 1);
  EXPECT_EQ(ctx.deletedRanks, std::vector<std::string>{"Ann"});
  EXPECT_EQ(DeadCount(), "1");
  // Level 9 takes the row of the threshold 10: two of kind 0, one each of kinds 1 and 5.
  EXPECT_EQ(ctx.jewels.size(), 4u);
  EXPECT_EQ(ctx.jewelsOfKind(0), 2);
  EXPECT_EQ(ctx.jewelsOfKind(1), 1);
  EXPECT_EQ(ctx.jewelsOfKind(5), 1);
  const eng::Vector3 at = me->transform().position();
  for (const auto& j : ctx.jewels) EXPECT_TRUE(near(j.second, at, 1.0f));
  ASSERT_EQ(ctx.stars.size(), 3u);  // every carried star drops with the chance 1
  for (const auto& s : ctx.stars) EXPECT_TRUE(near(s, at, 1.75f));
  // A bot gives no ladder score; the dead spinner is hidden and still.
  EXPECT_EQ(me->LadderScore, 120);
  EXPECT_FALSE(me->Spinner_Root->activeSelf());
  EXPECT_FALSE(me->StatusInfo->gameObject()->activeSelf());
  EXPECT_FALSE(me->mSphereCollider->enabled());
  EXPECT_TRUE(me->MoveTimer.Empty());
  EXPECT_TRUE(me->gameCharacterEffectController->fx_PlayerDeath->gameObject()->activeSelf());

  // Further hits and the dead zone change nothing.
  me->AddDamage(bot->gameObject()->name(), 50, false);
  me->Dead();
  EXPECT_EQ(ctx.gameOvers, 1);
  EXPECT_EQ(ctx.jewels.size(), 4u);
  EXPECT_EQ(DeadCount(), "1");
}

TEST_F(Death, ABotKilledByThePlayerCountsAKillAndLeavesTheRoomTwoSecondsLater) {
  GameCharacter* me = MakeMine({0, 8, 0});
  GameCharacter* bot = MakeBot({0, 8, 5});
  ASSERT_NE(me, nullptr);
  ASSERT_NE(bot, nullptr);
  Landed(*me, {0, 0, 0});
  Landed(*bot, {1, 0, 0});
  me->currentDamagePower = 1000;
  const int view = bot->ViewID();
  ctx.messages.clear();
  Frames(1, 0.02);
  EXPECT_TRUE(bot->isDead);
  EXPECT_EQ(ctx.messages, std::vector<std::string>{"Ann knocked out Bolt"});
  EXPECT_EQ(ctx.kills, 1);
  EXPECT_EQ(ctx.gameOvers, 0);
  EXPECT_EQ(ctx.deletedRanks, std::vector<std::string>{"Bolt"});
  EXPECT_EQ(DeadCount(), "1");
  EXPECT_EQ(me->LadderScore, 120);
  // Level 7 takes the row of the threshold 10 too.
  EXPECT_EQ(ctx.jewels.size(), 4u);

  // The removal counts real time, whatever the time scale.
  engine.time().timeScale = 0;
  Frames(90, 0.02);
  EXPECT_NE(session.object(view), nullptr);
  Frames(20, 0.02);
  EXPECT_EQ(session.object(view), nullptr);
  engine.time().timeScale = 1;
}

TEST_F(Death, FallingBelowTheDeadZoneKills) {
  GameCharacter* me = MakeMine({200, 0, 200});  // off the arena
  ASSERT_NE(me, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return me->isDead; }, 1000, 0.05));
  EXPECT_LT(me->transform().position().y, GameCharacter::kDeadZoneY);
  EXPECT_EQ(ctx.gameOvers, 1);
  ASSERT_FALSE(ctx.jewels.empty());
  const eng::Vector3 at = me->transform().position();
  for (const auto& j : ctx.jewels) EXPECT_TRUE(near(j.second, at, 1.0f));
}

TEST_F(Death, ADamagedBotWhoseEnergyStandsStillIsRemovedAfterSixtySeconds) {
  GameCharacter* idle = MakeBot({-20, 8, 0}, "Idle");
  GameCharacter* full = MakeBot({20, 8, 0}, "Full");
  ASSERT_NE(idle, nullptr);
  ASSERT_NE(full, nullptr);
  const int idleView = idle->ViewID();
  const int fullView = full->ViewID();
  idle->SetEnergy(70);
  auto check = [&] {
    for (int view : {idleView, fullView})
      if (GameCharacter* gc = net.Character(view)) gc->KillMe();
  };
  const double third = 1.0 / 3;  // the longest frame the engine counts in full
  check();
  Frames(90, third);  // the idle checks come again and again; the energy does not change
  check();
  Frames(87, third);
  EXPECT_NE(session.object(idleView), nullptr);
  Frames(6, third);
  EXPECT_EQ(session.object(idleView), nullptr);
  EXPECT_NE(session.object(fullView), nullptr);
}

TEST(LadderScore, NearTestAndWinAndLossAdditions) {
  // NearbyScore 100 / 100; kills Down 5, Middle 20, Up 40; deaths Down -30, Middle -10, Up -5.
  const GameBalanceData_LadderScore t{100, 100, 5, 20, 40, -30, -10, -5};
  struct Case {
    int me, enemy;
    bool near;
    int win, lose;
  };
  const Case cases[] = {
      {1000, 900, false, 5, -30},  // the edges are not near: below counts as Down
      {1000, 901, true, 20, -10},  {1000, 1000, true, 20, -10},
      {1000, 1099, true, 20, -10}, {1000, 1100, false, 40, -5},  // above counts as Up
      {0, 2000, false, 40, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.me) + " vs " + std::to_string(c.enemy));
    EXPECT_EQ(LadderScoreRules::IsNear(c.me, c.enemy, t), c.near);
    EXPECT_EQ(LadderScoreRules::WinGain(c.me, c.enemy, t), c.win);
    EXPECT_EQ(LadderScoreRules::LoseGain(c.me, c.enemy, t), c.lose);
    EXPECT_EQ(LadderScoreRules::AfterWin(c.me, c.me, c.enemy, t), c.me + c.win);
  }
  // A loss never goes below 0; a win has no ceiling.
  EXPECT_EQ(LadderScoreRules::AfterLose(20, 20, 500, t), 15);
  EXPECT_EQ(LadderScoreRules::AfterLose(3, 3, 3, t), 0);
  EXPECT_EQ(LadderScoreRules::AfterLose(10, 10, -500, t), 0);
  EXPECT_EQ(LadderScoreRules::AfterWin(2147483600, 2147483600, 2147483600, t), 2147483620);
  EXPECT_EQ(LadderScoreRules::AfterWin(2147483640, 2147483640, 2147483640, t), 2147483647);
}
