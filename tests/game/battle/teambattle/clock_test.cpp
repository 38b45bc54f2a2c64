// The 3 vs 3 clock: its text, the boost and guide steps, and the master's decision when time is up.
#include <gtest/gtest.h>

#include "TeamBattleFixture.h"
#include "game/battle/world/WorldWidgets.h"

using Mode = Text_EndTime::Mode;

TEST(TeamBattleClockText, MinutesAndTwoDigitSeconds) {
  const std::pair<long long, const char*> cases[] = {{0, "0:00"},  {9, "0:09"},   {10, "0:10"},  {59, "0:59"},
                                                     {60, "1:00"}, {125, "2:05"}, {600, "10:00"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(Text_EndTime::LongToStringTime(seconds), text) << seconds;
}

class TeamBattleClock : public TeamBattleGame {
 protected:
  std::string shown() { return endTime().endTimeText->text(); }
};

TEST_F(TeamBattleClock, BoostAndGuideOnceThenTheLastSecondAndTheEnd) {
  Text_EndTime& t = endTime();
  t.TimeStart();  // 120 + 30 s
  seconds(0.2);
  EXPECT_EQ(shown(), "2:29");
  EXPECT_EQ(t.CurrentMode, Mode::Normal);

  seconds(120);  // 29.8 s left: boost
  EXPECT_EQ(t.CurrentMode, Mode::Boost);
  EXPECT_TRUE(t.isBoost);
  EXPECT_FALSE(t.isGuide);
  // The crown spawner now runs on the boost interval.
  ASSERT_TRUE(map->teamBattle_CrownPoint->SpawnTimer.Active());

  seconds(20);  // 9.8 s left: the guide
  EXPECT_TRUE(t.isGuide);
  seconds(8.9);  // 0.9 s left
  EXPECT_EQ(shown(), "0:00");
  EXPECT_FALSE(t.EndTimeTimer.Active());
}

TEST_F(TeamBattleClock, EqualCrownsGiveOvertimeAndThenADraw) {
  Text_EndTime& t = endTime();
  crowns().Reset();
  crowns().AddRed();
  crowns().AddBlue();
  t.TimeStart();
  seconds(150);
  // Equal at the end of normal time: overtime, never a draw.
  EXPECT_EQ(t.CurrentMode, Mode::Overtime);
  EXPECT_TRUE(t.OverTimeTimer.Active());
  EXPECT_FALSE(crowns().IsRaceOver);
  EXPECT_FALSE(crowns().TeamBattle_Action_Draw->activeSelf());
  seconds(1);
  EXPECT_EQ(shown(), "0:28");

  // Still equal at the end of overtime: a draw, and the match ends for everybody.
  seconds(30);
  EXPECT_TRUE(crowns().IsRaceOver);
  EXPECT_TRUE(crowns().TeamBattle_Action_Draw->activeSelf());
  EXPECT_EQ(gameOvers, 1);
  EXPECT_EQ(victoryPanels, 0);
}

TEST_F(TeamBattleClock, MoreCrownsAtTheEndWinAndTheOtherSideLoses) {
  teams().CurrentTeam = RoomTypes::Team::Red;
  crowns().Reset();
  crowns().AddBlue();
  endTime().TimeStart();
  seconds(151);
  EXPECT_TRUE(crowns().TeamBattle_Action_Defeat->activeSelf());
  EXPECT_EQ(gameOvers, 1);
  EXPECT_EQ(victoryPanels, 0);
}
