#pragma once
// The arithmetic of the out-game stat upgrades, shared by the stat tab and the status summary:
// the value of a stat at a level, the price of its next level, which stats are percentages, and
// the texts the page shows for them. Everything is single precision, as the balance rows are.
#include <string>

#include "game/app/GameBalanceData.h"

namespace upgrade_stats {

inline constexpr int kStatCount = 15;
// The stats with a row on the stat tab, in row order (the header row is not among them).
inline constexpr int kRowStats[] = {0, 5, 1, 8, 9, 3, 4};

// Stats 3, 7, 8 and 9 are percentages; above 9 none is.
bool IsPercent(int stat);
// The highest level of a row (-1 as stored: no cap).
int MaxLevel(const GameBalanceData_Status& row);
// BaseStatus + (level - 1) x LvUpStatus.
float Value(const GameBalanceData_Status& row, int level);
// The price of the level after `level`: Gold_Var0 + p^Gold_Var2 / p^Gold_Var3, p = level / Gold_Var1.
float Cost(const GameBalanceData_Status& row, int level);

// The stat tab's value text argument: a percentage with two decimals for a percent stat, the
// value itself otherwise.
std::string RowValueText(int stat, float value);
// The gain argument of the buy buttons: "0.5%" for a percent stat, "0.25" otherwise.
std::string GainText(int stat, float gain);
// The summary's upgrade value: "12.35%" for a percent stat, "0.12" otherwise (two decimals,
// halves to even).
std::string SummaryValueText(int stat, float value);
// One equipment source's term of a stat, rounded as the summary adds it.
float RoundedTerm(int stat, float term);
// The summary's bonus text of a sum above 0: "+1", "+12.5%".
std::string BonusText(int stat, float sum);

}  // namespace upgrade_stats
