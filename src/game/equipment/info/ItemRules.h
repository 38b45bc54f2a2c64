#pragma once
// The two rules every equipment screen asks about one owned item, each written once here:
//
//   level-up  how many copies and coins the next level costs, and the state IsBuyOK:
//             0 copies short, 1 coins short, 2 ready, 3 level cap. The count table of the kind and
//             grade ("<kind>_<grade>_LvUpCount") holds n steps, so levels run 1 .. n + 1. A level
//             at or past the end of the table, or a grade the kind does not have, is the cap:
//             nothing is ever levelled up for free.
//   rank-up   the gate IsRankUp: 0 level below 6, 1 fewer than two stored entries of the grade
//             above level 5 (the item's own entry counts), 2 coins short of the kind's rank-up
//             cost, 3 ready, 4 the kind's top grade (whatever else holds).
//
// The screens that carry the rules and how they differ are the members table (RuleMembers).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/equipment/info/ItemModel.h"

// A record or a table the rules cannot read (a grade, level or copies text that is not a number,
// a level-up table that is missing or malformed).
class ItemRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LevelUpPrice {
  int need = 0;     // copies of the next level (0 at the cap)
  double gold = 0;  // coins of the next level (0 at the cap)
  bool cap = false;
};

// The level-up price of a record. Throws ItemRecordError. When `marks` is given, the steps reached
// are added to it: "1" once grade and level are read, then "2", "3", "4" after the lookups of
// grades 0, 1, 2 and "5" after the remaining grades.
LevelUpPrice PriceOf(ItemKind kind, const ItemRecord& r, std::vector<std::string>* marks = nullptr);
// Throws ItemRecordError.
int IsBuyOK(ItemKind kind, const ItemRecord& r);
int NeedCountLvUp(ItemKind kind, const ItemRecord& r);
double NeedGoldLvUp(ItemKind kind, const ItemRecord& r);

// The copies text ("3 / 5", or "3 / -" at the cap) and bar value (copies / need, at most 1; an
// empty bar for 0 copies against no need). Throws ItemRecordError, with the marks as PriceOf.
struct CopiesView {
  std::string text;
  float ratio = 0;
};
CopiesView CopiesOf(ItemKind kind, const ItemRecord& r, std::vector<std::string>* marks = nullptr);

// The kind's rank-up cost of a grade: element `grade` of its cost table, 0 past the end; nothing
// when the table is missing or malformed.
std::optional<double> RankUpCost(ItemKind kind, int grade);
int IsRankUp(ItemKind kind, const ItemRecord& r);

// The classes that carry the rules, and how each copy differs from the rule above.
struct RuleMember {
  const char* holder;
  ItemKind kind;
  bool buyAlwaysCopiesShort;  // IsBuyOK answers 0 and reads nothing (the spinner popup)
  bool rankGate;              // holds IsRankUp
  bool logsIsBuyOK;           // writes "IsBuyOK = <state>" at the debug level
};
const std::vector<RuleMember>& RuleMembers();
const RuleMember* FindRuleMember(std::string_view holder);
// IsBuyOK as the holder's copy answers it.
int IsBuyOKFor(const RuleMember& member, const ItemRecord& r);
