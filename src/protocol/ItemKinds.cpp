/*
 * Holds one constant table of item kinds and builds balance keys and parses ids from it. KindData
 * looks a row up by the enumeration value, KindOfCategory by the user-data category, and the key
 * builders share HasGrade and GradeNotation, so a key has the same grade spelling in every table.
 */
#include "protocol/ItemKinds.h"

#include <array>
#include <charconv>

namespace {

using Cat = REQ_UserDatas_DataType;

// Rows must stand in the order of ItemKind, because KindData uses the enumeration value as the
// index. In each row topGrade is gradeCount - 1.
const std::array<ItemKindData, kItemKindCount> kKinds{{
    {ItemKind::Spinner, Cat::Character_A, "Character_A", "Spinner_", "Spinner", 4, 3, true, 1000, "SpinnerRankUpGold",
     "SpinnerImage/", "SelectdSpinner", "Spinner_80000"},
    {ItemKind::Aura, Cat::Character_B, "Character_B", "Aura_", "Aura", 4, 3, true, 10000, "SpinnerRankUpGold",
     "AuraPartsImage/", "SetSelectdCharacter", "NoData"},
    {ItemKind::Parts1, Cat::Parts_1, "Parts_1", "Parts1_", "Parts1", 7, 6, false, 10000, "Parts1_RankUpGold",
     "Parts_A/Image/", "SetSelectd_Parts_1", "NoData"},
    {ItemKind::Parts2, Cat::Parts_2, "Parts_2", "Parts2_", "Parts2", 7, 6, false, 10000, "Parts2_RankUpGold",
     "Parts_B/Image/", "SetSelectd_Parts_2", "NoData"},
    {ItemKind::Parts3, Cat::Parts_3, "Parts_3", "Parts3_", "Parts3", 7, 6, false, 10000, "Parts3_RankUpGold",
     "Parts_C/Image/", "SetSelectd_Parts_3", "NoData"},
}};

bool HasGrade(ItemKind kind, int grade) { return grade >= 0 && grade < KindData(kind).gradeCount; }

}  // namespace

const ItemKindData& KindData(ItemKind kind) { return kKinds[static_cast<size_t>(kind)]; }

// The result points into the constant table, so callers must not free it.
const ItemKindData* KindOfCategory(REQ_UserDatas_DataType category) {
  for (const ItemKindData& k : kKinds)
    if (k.category == category) return &k;
  return nullptr;
}

std::string GradeNotation(ItemKind kind, int grade) {
  // Grade 2 of a spinner gives "B". A grade outside 0 to 3 falls through to digits, which also
  // keeps the index inside the literal.
  if (KindData(kind).letterGrades && grade >= 0 && grade < 4) return std::string(1, "DCBA"[grade]);
  return std::to_string(grade);
}

std::optional<std::string> LevelUpCountKey(ItemKind kind, int grade) {
  if (!HasGrade(kind, grade)) return std::nullopt;
  return std::string(KindData(kind).keyPrefix) + "_" + GradeNotation(kind, grade) + "_LvUpCount";
}

std::optional<std::string> LevelUpGoldKey(ItemKind kind, int grade) {
  if (!HasGrade(kind, grade)) return std::nullopt;
  return std::string(KindData(kind).keyPrefix) + "_" + GradeNotation(kind, grade) + "_LvUpGold";
}

std::optional<std::string> RankUpChanceKey(ItemKind kind, int grade) {
  // A spinner of grade 2 gives "Spinner_B_RankUpPer", while grade 3, its top grade, gives nothing.
  if (kind == ItemKind::Parts3 || !HasGrade(kind, grade) || grade >= KindData(kind).topGrade) return std::nullopt;
  return std::string(KindData(kind).keyPrefix) + "_" + GradeNotation(kind, grade) + "_RankUpPer";
}

std::optional<long long> IdNumber(ItemKind kind, std::string_view id) {
  std::string_view prefix = KindData(kind).idPrefix;
  // An id equal to the bare prefix is refused here, so digits is never empty when front() is read
  // below.
  if (id.size() <= prefix.size() || id.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view digits = id.substr(prefix.size());
  long long n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Overflow sets ec, and trailing characters as in "Spinner_80x" leave end short of the text.
  // from_chars accepts a minus sign, so that needs its own test.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.front() == '-' || digits.front() == '+')
    return std::nullopt;
  return n;
}
