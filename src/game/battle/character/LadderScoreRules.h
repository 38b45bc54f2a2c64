#pragma once
// The ladder score change of a kill: the winner gains and the loser gives by how their scores
// compare. Two scores are near when the enemy's lies strictly between me - NearbyScore_Min and
// me + NearbyScore_Max; otherwise the enemy is above (Up) or not (Down).
#include "game/app/GameBalanceData.h"

namespace LadderScoreRules {

bool IsNear(int me, int enemy, const GameBalanceData_LadderScore& table);
// What a win adds: Kill_Middle when near, else Kill_Up when me < enemy, else Kill_Down.
int WinGain(int me, int enemy, const GameBalanceData_LadderScore& table);
// What a loss adds: Death_Middle when near, else Death_Up when me < enemy, else Death_Down.
int LoseGain(int me, int enemy, const GameBalanceData_LadderScore& table);
// The score after a win (no bound) or a loss (never below 0); sums saturate at the int range.
int AfterWin(int score, int me, int enemy, const GameBalanceData_LadderScore& table);
int AfterLose(int score, int me, int enemy, const GameBalanceData_LadderScore& table);

}  // namespace LadderScoreRules
