/*
 * Exercises the battle root and three of its managers: the match states, the score and the touch
 * stick. State changes reach subscribers at once, while the console observers compare values frame
 * by frame, so the tests run frames to tell the two apart. Score tests replace the sources of
 * stored coins, bonus and level, then read both the numbers and the label texts. The stick is
 * judged by the alpha of its colours.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BattleWorldFixture.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/input/ScriptedInput.h"
#include "game/battle/world/GameController.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/battle/world/WorldWidgets.h"

using State = GameTimelineManager::State;
using PlayState = GameTimelineManager::GamePlayState;

TEST_F(BattleWorld, RootIsBoundAndShowsItsLayersButNotTheStick) {
  ASSERT_EQ(GamePlay::Instance(), root);
  EXPECT_TRUE(root->Transform_3D->activeSelf());
  EXPECT_TRUE(root->Transform_2D->activeSelf());
  EXPECT_FALSE(root->Joystick->activeSelf());
  EXPECT_FALSE(root->Button_Action->activeSelf());
}

TEST_F(BattleWorld, EverySetOfTheStatesNotifiesButTheConsoleSeesOnlyChanges) {
  GameTimelineManager& timeline = *root->gameTimelineManager;
  std::vector<PlayState> plays;
  std::vector<State> states;
  // The false argument asks for no call on subscribing, so the lists below start with the first
  // set and hold no None.
  eng::Subscription a =
      timeline.rxPropertyGamePlayState.Subscribe([&](const PlayState& s) { plays.push_back(s); }, false);
  eng::Subscription b = timeline.rxPropertyState.Subscribe([&](const State& s) { states.push_back(s); }, false);

  engine.RunFrames(2);  // the console observers start and see None once
  // Setting the same value twice must notify subscribers twice, but adds a single line to the
  // console reports.
  timeline.SetGamePlayState(PlayState::Ready);
  timeline.SetGamePlayState(PlayState::Ready);
  timeline.SetState(State::GamePlay);
  timeline.SetState(State::GamePlay);
  EXPECT_EQ(plays, (std::vector<PlayState>{PlayState::Ready, PlayState::Ready}));
  EXPECT_EQ(states, (std::vector<State>{State::GamePlay, State::GamePlay}));
  engine.RunFrames(1);

  // Two sets within one frame: the console reports the last value only.
  timeline.SetState(State::GamePause);
  timeline.SetState(State::GameClear_GameOver);
  engine.RunFrames(2);
  // Within a frame State is reported before GamePlayState, even though Ready was set first.
  // GamePause is missing because it was replaced before the next frame.
  EXPECT_EQ(timeline.Reports(), (std::vector<std::string>{
                                    "GameTimelineManager / State / None",
                                    "GameTimelineManager / GamePlayState / None",
                                    "GameTimelineManager / State / GamePlay",
                                    "GameTimelineManager / GamePlayState / Ready",
                                    "GameTimelineManager / State / GameClear_GameOver",
                                }));
}

TEST_F(BattleWorld, AddGoldWorksInSinglePrecisionAndCutsTowardZero) {
  struct Case {
    int coin;
    float bonus;
    int level;
    int gain;
  };
  const Case cases[] = {
      {10, 0.1f, 3, 12},  {7, 0.05f, 5, 8},  // 8.4 is cut
      {25, 0.1f, 1, 25},                     // level 1 adds the coin itself
      {30, 0.1f, 12, 62},                    // in double precision 63
      {10, 0.7f, 4, 31},                     // in double precision 30
  };
  GameScoreManager& score = *root->gameScoreManager;
  for (const Case& c : cases) {
    score.storedCoins = [] { return 1000.0; };
    score.goldBonusPerLevel = [&] { return c.bonus; };
    score.goldLevel = [&] { return c.level; };
    // The reset loads the gold from storedCoins, so each case starts at 1000 and doesn't build on
    // the one before.
    score.ResetScore();
    EXPECT_EQ(score.AddGold(c.coin), c.gain) << c.coin << " at level " << c.level;
    EXPECT_DOUBLE_EQ(score.currentGold, 1000.0 + c.gain);
  }
  score.goldLevel = [] { return 1; };
  score.AddGold(10000);
  // The last case left 1031, and level 1 adds the 10000 unchanged.
  EXPECT_EQ(score.Var_Gold->text(), "11,031");
}

// Fills the score with values first, so the reset has something to clear and the kept fields can
// be told from the cleared ones.
TEST_F(BattleWorld, ResetScoreStartsFromTheStoredCoinsAndKeepsLadderAndHoney) {
  GameScoreManager& score = *root->gameScoreManager;
  score.storedCoins = [] { return 2500.0; };
  score.LadderScore = 40;
  score.currentHoney = 3;
  score.AddStarPoint(1234);
  score.AddKillCount();
  score.ChestBoxList = {1004, 1004};
  // The chest list was assigned directly, so the label catches up only when SetText writes it.
  score.SetText();
  EXPECT_EQ(score.Var_Chest->text(), "2");  // a repeated id counts twice
  EXPECT_EQ(score.Var_Star->text(), "1,234");

  score.ResetScore();
  // The reset also rewrites the labels; the test makes no second SetText call.
  EXPECT_EQ(score.Var_Gold->text(), "2,500");
  EXPECT_EQ(score.Var_Star->text(), "0");
  EXPECT_EQ(score.Var_Chest->text(), "0");
  EXPECT_TRUE(score.ChestBoxList.empty());
  EXPECT_EQ(score.currentKillCount, 0);
  EXPECT_EQ(score.LadderScore, 40);
  EXPECT_EQ(score.currentHoney, 3);
}

// Showing the stick raises both alphas from 0 to 128/255, about 0.5, and hiding returns them to 0.
// Both colours have to change together, or part of the stick would stay visible.
TEST_F(BattleWorld, StickShowsAndHidesByItsTouchColour) {
  GameController& controller = *root->gameController;
  eng::Joystick& stick = *controller.touchStickControl;
  stick.setRingTouchColor({1, 1, 1, 0});
  stick.setKnobTouchColor({1, 1, 1, 0});
  controller.Enable_Joystick();
  EXPECT_FLOAT_EQ(stick.ringTouchColor().a, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(stick.knobTouchColor().a, 128.0f / 255.0f);

  eng::Input::Scripted().SetTouchCount(2);
  // The scripted touch count takes effect with the next frame, so one runs before each call that
  // depends on it.
  engine.RunFrames(1);
  controller.Disable_Joystick();  // two fingers: the stick stays
  EXPECT_GT(stick.ringTouchColor().a, 0.0f);
  eng::Input::Scripted().SetTouchCount(1);
  engine.RunFrames(1);
  controller.Disable_Joystick();
  EXPECT_EQ(stick.ringTouchColor().a, 0.0f);
  EXPECT_EQ(stick.knobTouchColor().a, 0.0f);
}
