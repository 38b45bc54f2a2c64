/*
 * Rolls a chest in two stages: SelectRows reads the record and decides which rows are taken, then
 * RollRow turns each taken row into an entry. Balance supplies all the texts and Draws all the
 * numbers, so replacing those two sources controls the whole roll. Problems with the data go
 * through Warn and come out as empty entries or an empty list, not as exceptions. The only state
 * kept between rolls is the set of chest ids already warned about.
 */
#include "game/chests/ChestBoxManager.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/random/Random.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/BalanceValue.h"
#include "game/app/GameStart.h"

namespace {

using Type = ChestMaterialType;

constexpr const char* kTag = "chests";
// Indexed by grade 0 to 3; the bound in RangeKey has to match this length.
constexpr const char* kGradeLetters[] = {"D", "C", "B", "A"};

// trunc toward zero, held inside the int range.
int Trunc(double v) {
  // NaN is the one value unequal to itself and becomes 0. The limits are tested before the cast,
  // since casting a double outside the int range is undefined. 3.9 gives 3, -3.9 gives -3 and 1e12
  // gives the largest int.
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// One row read from its texts; `readable` is false when a column does not read.
struct Row {
  float weight = 0;
  ChestBoxOpenData data;
  bool readable = false;
};

// All or nothing: one bad column leaves the weight at 0 and the data at its defaults. Columns
// after the eighth are ignored.
Row ReadRow(const std::vector<std::string>& cols) {
  Row r;
  if (cols.size() < 8) return r;
  auto w = BalanceValue::ParseSingle(cols[0]);
  auto t = BalanceValue::ParseInt(cols[1]);
  auto g0 = BalanceValue::ParseInt(cols[2]);
  auto g1 = BalanceValue::ParseInt(cols[3]);
  auto c0 = BalanceValue::ParseDouble(cols[4]);
  auto c1 = BalanceValue::ParseDouble(cols[5]);
  auto k0 = BalanceValue::ParseInt(cols[6]);
  auto k1 = BalanceValue::ParseInt(cols[7]);
  if (!w || !t || !g0 || !g1 || !c0 || !c1 || !k0 || !k1) return r;
  r.weight = *w;
  r.data = ChestBoxOpenData{*t, *g0, *g1, *c0, *c1, *k0, *k1};
  r.readable = true;
  return r;
}

// The types whose reward is looked up as an item record. RollRow handles cash and gold before it
// asks this.
bool IsItemType(int t) {
  return t == int(Type::Material) || t == int(Type::AuraParts) || t == int(Type::Spinner) || t == int(Type::Parts_1) ||
         t == int(Type::Parts_2) || t == int(Type::Parts_3);
}

}  // namespace

// ---- draws -------------------------------------------------------------------------------------

float ChestDraws::FloatRange(float a, float b) { return eng::Random::Range(a, b); }
int ChestDraws::IntRange(int a, int b) { return eng::Random::Range(a, b); }
double ChestDraws::Unit() {
  // 53 random bits: every value a double of [0, 1) can take at that spacing, 1 never.
  return static_cast<double>(eng::Random::Shared().NextU64() >> 11) * 0x1.0p-53;
}

ChestDraws& ChestBoxManager::Draws() {
  static ChestDraws shared;
  // The default source is one static object for all managers. A source set from outside is not
  // owned here and must outlive its use.
  return draws ? *draws : shared;
}

// ---- the record ----------------------------------------------------------------------------------

std::optional<std::string> ChestBoxManager::Balance(const std::string& key) {
  // A reader that is set decides alone: when it finds nothing, the root's balance set is not
  // tried.
  if (balance) return balance(key);
  GameStart* root = GameStart::Instance();
  if (!root || !root->balanceDataManager) return std::nullopt;
  return root->balanceDataManager->GetData(key);
}

void ChestBoxManager::Warn(int cID, const std::string& what) {
  // The insert succeeds once per chest id, so after the first message other problems of the same
  // chest stay out of the log.
  if (!warned_.insert(cID).second) return;
  eng::LogWarning(kTag, "Chest_" + std::to_string(cID) + ": " + what);
}

std::optional<GameBalanceData_ChestOpen> ChestBoxManager::GetBalanceData_ChestBox(int cID) {
  auto text = Balance(kRecordPrefix + std::to_string(cID));
  // An absent record is passed on without a warning; one that is present but does not parse is
  // logged.
  if (!text) return std::nullopt;
  try {
    return eng::json::read<GameBalanceData_ChestOpen>(*text);
  } catch (const std::exception& e) {
    Warn(cID, std::string("the record does not read: ") + e.what());
    return std::nullopt;
  }
}

std::string ChestBoxManager::RangeKey(int cType, int grade) {
  // Negative grades are refused before the switch, and each case checks its upper bound, which
  // also keeps the letter lookup inside its array. A spinner of grade 3 gives "SpinnerGrade_A",
  // grade 4 gives an empty key.
  if (grade < 0) return {};
  switch (static_cast<Type>(cType)) {
    case Type::Material: return grade <= 6 ? "Material_Grade_" + std::to_string(grade) : std::string();
    case Type::Parts_1: return grade <= 6 ? "Parts1_Grade_" + std::to_string(grade) : std::string();
    case Type::Parts_2: return grade <= 6 ? "Parts2_Grade_" + std::to_string(grade) : std::string();
    case Type::Parts_3: return grade <= 6 ? "Parts3_Grade_" + std::to_string(grade) : std::string();
    case Type::AuraParts: return grade <= 3 ? std::string("AuraGrade_") + kGradeLetters[grade] : std::string();
    case Type::Spinner: return grade <= 3 ? std::string("SpinnerGrade_") + kGradeLetters[grade] : std::string();
    default: return {};
  }
}

// The same prefix serves twice in RollRow: it is cut from the ends of an item range and put before
// the drawn number to form the record key.
std::string ChestBoxManager::ItemPrefix(int cType) {
  switch (static_cast<Type>(cType)) {
    case Type::Material: return "Material_";
    case Type::AuraParts: return "Aura_";
    case Type::Spinner: return "Spinner_";
    case Type::Parts_1: return "Parts1_";
    case Type::Parts_2: return "Parts2_";
    case Type::Parts_3: return "Parts3_";
    default: return {};
  }
}

// ---- selecting the rows ----------------------------------------------------------------------------

std::vector<ChestBoxOpenData> ChestBoxManager::SelectRows(int cID, bool* missingRow) {
  std::vector<ChestBoxOpenData> out;
  auto record = GetBalanceData_ChestBox(cID);
  if (!record) return out;
  std::optional<int32_t> mode = record->chestBase.empty() ? std::nullopt : BalanceValue::ParseInt(record->chestBase[0]);
  // A mode that is absent, unreadable or neither 0 nor 1 ends here without a warning.
  if (!mode || (*mode != 0 && *mode != 1)) return out;

  std::vector<Row> rows;
  // An unreadable row stays in the list, so the row numbers in the log, counted from 0, match the
  // record.
  for (const auto& cols : record->appear) {
    rows.push_back(ReadRow(cols));
    if (!rows.back().readable) {
      Warn(cID, "row " + std::to_string(rows.size() - 1) + " does not read");
      rows.back().data.cType = -1;  // gives an empty entry where it is taken
    }
  }

  if (*mode == 1) {
    if (rows.empty()) {
      Warn(cID, "a one-pick record without rows");
      if (missingRow) *missingRow = true;
      return out;
    }
    // Weights 10, 30 and 60 sum to 100. A pick of 35 is not below 10 but is below 10 + 30 = 40, so
    // row 1 is taken. The draw can also return the sum itself, and then no running total exceeds
    // it and row 0, the starting value of taken, is given. The same happens when all weights are
    // 0.
    float sum = 0;
    for (const Row& r : rows) sum += r.weight;
    const float pick = Draws().FloatRange(0.0f, sum);
    float total = 0;
    size_t taken = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      total += rows[i].weight;
      if (pick < total) {
        taken = i;
        break;
      }
    }
    out.push_back(rows[taken].data);
    return out;
  }
  // Each row has its own draw, so several rows or none can be taken. A weight of 0.25 is taken at
  // 0.2 but not at 0.3, and a weight of 1 always is.
  for (const Row& r : rows) {
    const float u = Draws().FloatRange(0.0f, 1.0f);
    if (r.weight >= u) out.push_back(r.data);
  }
  return out;
}

// Makes a selection of its own with new draws, so the result does not tell which rows an
// OpenChestBox call took.
std::vector<ChestBoxOpenData> ChestBoxManager::GetChestBoxOpenData(int cID) { return SelectRows(cID, nullptr); }

// ---- rolling ----------------------------------------------------------------------------------------

double ChestBoxManager::DoubleRandom(double aMin, double aMax) { return aMin + (aMax - aMin) * Draws().Unit(); }

void ChestBoxManager::GetGold(int count) { eng::LogInfo(kTag, "GetGold / " + std::to_string(count)); }

// For an item the draws come in the order grade, count, item number, and a scripted source has to
// supply them so. Grade and count are drawn before the range is looked up, so a row that fails
// there has still used two draws.
ChestRollEntry ChestBoxManager::RollRow(int cID, const ChestBoxOpenData& row) {
  const int t = row.cType;
  if (t == int(Type::Cash) || t == int(Type::Gold)) {
    if (row.countMax < row.countMin) {
      Warn(cID, "a count bound below its minimum");
      return std::nullopt;
    }
    ChestBox_ReturnItemData e;
    // Cash is a whole number with the upper bound excluded: bounds 5 and 10 give 5 to 9. Gold
    // keeps its fraction and is spread from 5 up to 10.
    e.cType = t;
    e.count = t == int(Type::Cash) ? static_cast<double>(Draws().IntRange(Trunc(row.countMin), Trunc(row.countMax)))
                                   : DoubleRandom(row.countMin, row.countMax);
    return e;
  }
  if (!IsItemType(t)) return std::nullopt;
  // Equal bounds pass, because IntRange then returns the lower one: grades 2 and 2 give 2.
  if (row.grageMax < row.grageMin || row.countMax < row.countMin) {
    Warn(cID, "a grade or count bound below its minimum");
    return std::nullopt;
  }
  const int grade = Draws().IntRange(row.grageMin, row.grageMax);
  const int count = Draws().IntRange(Trunc(row.countMin), Trunc(row.countMax));
  const std::string key = RangeKey(t, grade);
  auto range = key.empty() ? std::nullopt : Balance(key);
  auto ends = range ? BalanceValue::ParseArray(*range) : std::nullopt;
  if (!ends || ends->size() < 2) {
    Warn(cID, "no item range for type " + std::to_string(t) + " grade " + std::to_string(grade));
    return std::nullopt;
  }
  const std::string prefix = ItemPrefix(t);
  // Takes its text by copy, so cutting the prefix leaves the range untouched. An end may be
  // written with or without the prefix: "Material_5" and "5" both read as 5.
  auto number = [&prefix](std::string s) {
    if (s.rfind(prefix, 0) == 0) s.erase(0, prefix.size());
    return BalanceValue::ParseInt(s);
  };
  auto first = number((*ends)[0]);
  auto last = number((*ends)[1]);
  // A last number at the int limit is refused because the draw below adds 1 to it, which would
  // overflow.
  if (!first || !last || *last < *first || *last == std::numeric_limits<int>::max()) {
    Warn(cID, "the item range " + key + " does not read");
    return std::nullopt;
  }
  // The added 1 makes the last item reachable, as IntRange excludes its upper bound. Ends 5 and 9
  // draw from 5 to 9, and a 7 for a material reads the record "Material_7".
  const int itemID = Draws().IntRange(*first, *last + 1);
  auto itemRecord = Balance(prefix + std::to_string(itemID));
  auto fields = itemRecord ? BalanceValue::ParseArray(*itemRecord) : std::nullopt;
  // Four fields are needed because the image name is taken from the fourth.
  if (!fields || fields->size() < 4) {
    Warn(cID, "no item record " + prefix + std::to_string(itemID));
    return std::nullopt;
  }
  ChestBox_ReturnItemData e;
  e.grade = grade;
  e.count = count;
  e.itemID = itemID;
  e.cType = t;
  e.ImageName = (*fields)[3];
  return e;
}

std::vector<ChestRollEntry> ChestBoxManager::OpenChestBox(int cID) {
  std::vector<ChestRollEntry> out;
  bool missingRow = false;
  for (const ChestBoxOpenData& row : SelectRows(cID, &missingRow)) out.push_back(RollRow(cID, row));
  // A one-pick record without rows still yields one empty entry, while a chest without a record
  // yields an empty list.
  if (missingRow) out.push_back(std::nullopt);
  return out;
}
