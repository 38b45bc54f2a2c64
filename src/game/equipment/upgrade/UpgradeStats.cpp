/*
 * Evaluates the level formulas of a balance row and turns the results into page texts; the percent
 * test picks the scaling and rounding in each text function.
 */
#include "game/equipment/upgrade/UpgradeStats.h"

#include <climits>
#include <cmath>

#include "engine/text/Number.h"

namespace upgrade_stats {

using eng::text::FormatFloat;
using eng::text::RoundHalfEven;

// Bits 3, 7, 8 and 9 make up 0x388. The range test runs first, since shifting by a negative count
// is undefined.
bool IsPercent(int stat) { return stat >= 0 && stat <= 9 && ((0x388 >> stat) & 1) != 0; }

int MaxLevel(const GameBalanceData_Status& row) { return row.MaxLv == -1 ? INT_MAX : row.MaxLv; }

float Value(const GameBalanceData_Status& row, int level) {
  return row.BaseStatus + static_cast<float>(level - 1) * row.LvUpStatus;
}

float Cost(const GameBalanceData_Status& row, int level) {
  const float p = static_cast<float>(level) / row.Gold_Var1;
  return row.Gold_Var0 + std::pow(p, row.Gold_Var2) / std::pow(p, row.Gold_Var3);
}

std::string RowValueText(int stat, float value) {
  if (!IsPercent(stat)) return FormatFloat(value);
  // Rounding happens at hundredths of a percent: 0.1234 becomes 1234, then 12.34. SummaryValueText
  // adds the sign itself; here it is left off.
  return FormatFloat(RoundHalfEven(value * 100.0f * 100.0f) * 0.01f);
}

std::string GainText(int stat, float gain) {
  return IsPercent(stat) ? FormatFloat(gain * 100.0f) + "%" : FormatFloat(gain);
}

std::string SummaryValueText(int stat, float value) {
  if (IsPercent(stat)) return FormatFloat(RoundHalfEven(value * 100.0f * 100.0f) / 100.0f) + "%";
  return FormatFloat(RoundHalfEven(value * 100.0f) / 100.0f);
}

float RoundedTerm(int stat, float term) {
  if (IsPercent(stat)) return RoundHalfEven(term * 100.0f * 100.0f) / 100.0f;
  return RoundHalfEven(term * 100.0f) / 100.0f;
}

std::string BonusText(int stat, float sum) { return "+" + FormatFloat(sum) + (IsPercent(stat) ? "%" : ""); }

}  // namespace upgrade_stats
