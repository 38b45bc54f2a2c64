#pragma once
// The two battle displays: one for free-for-all matches and one for team battles. The match start
// switches one on and the other off; the one switched on hands its leaderboard, time label, score
// labels and message box to the battle root and the score counters.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GamePlayRank;
class InGameMsg;
class TextLabel;

// The 10 vs 10 time label of a battle display; the clock writes the label's text.
class Time_Team10vs10 : public eng::Component {};

class InGameUI_FreeForAll : public eng::Component {
 public:
  eng::Ref<GamePlayRank> gamePlayRank;
  eng::Ref<Time_Team10vs10> time_Team10vs10;
  eng::Ref<TextLabel> Var_Star;
  eng::Ref<TextLabel> Var_Gold;
  eng::Ref<TextLabel> Var_Chest;
  eng::Ref<InGameMsg> inGameMsg;

  void SetEnable();
  void SetDisable();
};

class InGameUI_TeamBattle : public eng::Component {
 public:
  enum Outcome { None = 0, Victory = 1, Defeat = 2, Draw = 3 };

  eng::Ref<GamePlayRank> gamePlayRank;
  eng::Ref<Time_Team10vs10> time_Team10vs10;
  eng::Ref<TextLabel> Var_Star;
  eng::Ref<TextLabel> Var_Gold;
  eng::Ref<TextLabel> Var_Chest;
  eng::Ref<TextLabel> Var_StarTeam_Red;
  eng::Ref<TextLabel> Var_StarTeam_Blue;
  eng::Ref<InGameMsg> inGameMsg;
  eng::Ref<eng::GameObject> TeamBattle_Action_Victory;
  eng::Ref<eng::GameObject> TeamBattle_Action_Defeat;
  eng::Ref<eng::GameObject> TeamBattle_Action_Draw;
  std::vector<eng::Ref<eng::GameObject>> TeamIcon_Red;
  std::vector<eng::Ref<eng::GameObject>> TeamIcon_Blue;

  void SetEnable();
  void SetDisable();
  // In a 10 vs 10 match: the star totals of the characters of each team, shown in decimal.
  void SetTeamStarPoint();
  // Shows the outcome of a 10 vs 10 match for the own team and returns it.
  int ShowClearEffect();
};
