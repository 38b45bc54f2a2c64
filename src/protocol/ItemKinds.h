#pragma once
// The kinds of owned items (spinners, auras and the three kinds of parts) and what differs by
// kind: the user-data category that holds the kind's list, the id prefix, the grades, how a
// grade is written in balance keys, the rank-up step of an id and the balance keys of the
// level-up, rank-up cost and rank-up chance tables. The game's equipment screens and the local
// backend's item-list checks read this one table.
//
// An owned item is a row of six texts: [0] id, [1] grade, [2] copies, [3] level, [4] name key,
// [5] image name. Every number is decimal text.
#include <optional>
#include <string>
#include <string_view>

#include "protocol/ProtocolRecords.h"

enum class ItemKind { Spinner, Aura, Parts1, Parts2, Parts3 };
inline constexpr int kItemKindCount = 5;

struct ItemKindData {
  ItemKind kind;
  REQ_UserDatas_DataType category;
  const char* categoryName;     // "Character_A": the store key is "UserDatas_" + this
  const char* idPrefix;         // "Spinner_"
  const char* keyPrefix;        // "Spinner": "<keyPrefix>_<grade>_LvUpCount"
  int gradeCount;               // grades run 0 .. gradeCount - 1
  int topGrade;                 // no rank-up beyond it
  bool letterGrades;            // grades in balance keys as D, C, B, A (else digits)
  int idStep;                   // a rank-up adds this to the id's number
  const char* rankUpCostKey;    // "SpinnerRankUpGold"
  const char* iconFolder;       // "SpinnerImage/"
  const char* selectionKey;     // the store key of the equipped item of the kind
  const char* defaultSelected;  // the equipped id when none is stored
};

const ItemKindData& KindData(ItemKind kind);
// The kind whose list lives in a category; null for the categories that are not item lists.
const ItemKindData* KindOfCategory(REQ_UserDatas_DataType category);

// The grade as balance keys write it: "D" for 0 up to "A" for 3, or the digit.
std::string GradeNotation(ItemKind kind, int grade);
// "<prefix>_<grade>_LvUpCount" and "..._LvUpGold"; nothing for a grade outside the kind's.
std::optional<std::string> LevelUpCountKey(ItemKind kind, int grade);
std::optional<std::string> LevelUpGoldKey(ItemKind kind, int grade);
// The success-chance table read for a sacrifice of this grade ("Spinner_D_RankUpPer", ...,
// "Parts2_5_RankUpPer"); nothing at the top grade, outside the grades and for parts 3.
std::optional<std::string> RankUpChanceKey(ItemKind kind, int grade);

// The number after the kind's prefix of an id ("Spinner_80000" -> 80000); nothing when the id
// does not start with the prefix or the rest is not a plain decimal number.
std::optional<long long> IdNumber(ItemKind kind, std::string_view id);
