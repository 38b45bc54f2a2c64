#pragma once
// The chest roll (`GamePlay.chestBoxManager`): turns a chest id into its rewards. Every roll reads
// the chest's balance record "Chest_<id>" afresh and draws from the game's one generator.
//
// A record is { "chestBase": [mode, -, -, opening minutes], "appear": [row, ...] } with rows of
// eight texts: weight or chance, reward type, lowest grade, grade bound (excluded), lowest count,
// count bound, and two kind limits that change nothing. Mode "1" takes one row by weight, mode "0"
// takes every row whose chance holds, any other mode gives nothing.
//
// Every taken row gives exactly one entry, in row order. An entry is empty (no reward) for a type
// that is never given, and where the balance set cannot give what the row asks: a grade without a
// range key, an item id without a record, a bound below its minimum, a mode-1 record without rows.
// Each chest id that meets such a gap is named once per run in the game log (tag "chests").
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/app/GameBalanceData.h"
#include "game/types/ChestBoxRecords.h"

// One taken row.
struct ChestBoxOpenData {
  int cType = 0;
  int grageMin = 0;
  int grageMax = 0;
  double countMin = 0;
  double countMax = 0;
  int kindMin = 0;
  int kindMax = 0;
};

// One rolled entry: a reward, or nothing.
using ChestRollEntry = std::optional<ChestBox_ReturnItemData>;

// Where the roll's numbers come from. The default draws from the game's one generator
// (eng::Random::Shared); a test scripts its own.
class ChestDraws {
 public:
  virtual ~ChestDraws() = default;
  // Uniform in [a, b], both ends included.
  virtual float FloatRange(float a, float b);
  // Uniform in a .. b-1; a when b <= a + 1.
  virtual int IntRange(int a, int b);
  // Uniform in [0, 1).
  virtual double Unit();
};

class ChestBoxManager : public eng::Component {
 public:
  static constexpr const char* kRecordPrefix = "Chest_";

  // The draws; the game's generator when null.
  ChestDraws* draws = nullptr;
  // The balance reader; the root's balance set when unset.
  std::function<std::optional<std::string>(const std::string& key)> balance;

  // The rewards of chest cID, one entry per taken row in row order.
  std::vector<ChestRollEntry> OpenChestBox(int cID);
  // The taken rows of chest cID (never absent: empty when nothing is taken).
  std::vector<ChestBoxOpenData> GetChestBoxOpenData(int cID);
  // The record under "Chest_<cID>", or nothing when there is none or it cannot be read.
  std::optional<GameBalanceData_ChestOpen> GetBalanceData_ChestBox(int cID);
  // aMin + (aMax - aMin) x u with u uniform in [0, 1) from the game's generator.
  double DoubleRandom(double aMin, double aMax);
  // A log line of the count when logging is on.
  void GetGold(int count);
  // Rolls chest 1000 and drops the result.
  void Test_OpenChestBox() { (void)OpenChestBox(1000); }

  // The item-range key of a type and grade ("Material_Grade_2", "AuraGrade_D"), empty when the
  // type has none or the grade lies outside its keys.
  static std::string RangeKey(int cType, int grade);
  // The prefix of a type's item ids ("Material_", "Aura_", "Spinner_", "Parts1_", ...), empty for
  // the types without items.
  static std::string ItemPrefix(int cType);

  // Chest ids named in the log so far.
  const std::set<int>& WarnedChests() const { return warned_; }

 private:
  ChestDraws& Draws();
  std::optional<std::string> Balance(const std::string& key);
  // Selected rows; `missingRow` tells of a mode-1 record without rows.
  std::vector<ChestBoxOpenData> SelectRows(int cID, bool* missingRow);
  ChestRollEntry RollRow(int cID, const ChestBoxOpenData& row);
  void Warn(int cID, const std::string& what);

  std::set<int> warned_;
};
