/*
 * Decides whether an owned item can be levelled or ranked up, and what that costs, from its record
 * and the balance tables. PriceOf does the level-up lookup, and IsBuyOK, CopiesOf and the two Need
 * functions build on it, so price, state and bar agree. Unreadable level-up data throws
 * ItemRecordError, whereas the rank-up side answers with a lower state. RuleMembers lists how
 * individual screens deviate, and IsBuyOKFor applies those deviations.
 */
#include "game/equipment/info/ItemRules.h"

#include "engine/core/Log.h"
#include "game/app/BalanceValue.h"

namespace {

std::vector<std::string> Table(const std::string& key) {
  auto text = EquipmentReads::Current().Balance(key);
  if (!text) throw ItemRecordError("balance table " + key + " is missing");
  auto arr = BalanceValue::ParseArray(*text);
  if (!arr) throw ItemRecordError("balance table " + key + " is not a list of texts");
  return *arr;
}

int Number(const ItemRecord& r, size_t i, const char* what) {
  auto v = FieldInt(r, i);
  if (!v) throw ItemRecordError(std::string(what) + " \"" + Field(r, i) + "\" of " + Field(r, 0) + " is not a number");
  return *v;
}

}  // namespace

LevelUpPrice PriceOf(ItemKind kind, const ItemRecord& r, std::vector<std::string>* marks) {
  const int grade = Number(r, 1, "grade");
  const int level = Number(r, 3, "level");
  if (marks) marks->push_back("1");
  const int index = level - 1;
  LevelUpPrice p;
  // Cap is the starting answer and only a step found in the table clears it, so an unknown grade
  // also ends as cap. With three counts, level 3 reads index 2, the last step, and level 4 finds
  // none.
  p.cap = true;
  const int grades = KindData(kind).gradeCount;
  for (int g = 0; g < grades; ++g) {
    if (g == grade) {
      auto counts = Table(*LevelUpCountKey(kind, g));
      auto golds = Table(*LevelUpGoldKey(kind, g));
      if (index >= 0 && index < static_cast<int>(counts.size())) {
        // A short gold table is an error rather than a cap, since the count table alone sets the
        // highest level.
        if (index >= static_cast<int>(golds.size()))
          throw ItemRecordError("balance table " + *LevelUpGoldKey(kind, g) + " is shorter than its count table");
        auto need = BalanceValue::ParseInt(counts[index]);
        auto gold = BalanceValue::ParseDouble(golds[index]);
        if (!need || !gold)
          throw ItemRecordError("level-up step " + std::to_string(index) + " of grade " + std::to_string(g) +
                                " is not a number");
        p = LevelUpPrice{*need, *gold, false};
      } else if (index < 0) {
        throw ItemRecordError("level \"" + Field(r, 3) + "\" of " + Field(r, 0) + " is below 1");
      }
    }
    // Pushed after the grade's lookup, so the marks show where a throw happened: a missing table
    // for grade 1 leaves "1", "2".
    if (marks && g < 3) marks->push_back(std::to_string(g + 2));
  }
  if (marks) marks->push_back("5");
  return p;
}

int IsBuyOK(ItemKind kind, const ItemRecord& r) {
  const LevelUpPrice p = PriceOf(kind, r);
  if (p.cap) return 3;
  // Read only after the cap test, so unreadable copies do not throw at the cap. Copies are tested
  // before coins: an item short of both reports 0.
  if (Number(r, 2, "copies") < p.need) return 0;
  return p.gold <= EquipmentReads::Current().Coins() ? 2 : 1;
}

int NeedCountLvUp(ItemKind kind, const ItemRecord& r) { return PriceOf(kind, r).need; }
double NeedGoldLvUp(ItemKind kind, const ItemRecord& r) { return PriceOf(kind, r).gold; }

CopiesView CopiesOf(ItemKind kind, const ItemRecord& r, std::vector<std::string>* marks) {
  // Runs before the copies are parsed, so when the copies text is at fault the marks are already
  // complete up to "5".
  const LevelUpPrice p = PriceOf(kind, r, marks);
  auto copies = BalanceValue::ParseSingle(Field(r, 2));
  if (!copies) throw ItemRecordError("copies \"" + Field(r, 2) + "\" of " + Field(r, 0) + " is not a number");
  CopiesView v;
  // Copies 3 against need 5 give "3 / 5" and 0.6; 7 against 5 keep the text "7 / 5" but fill the
  // bar to 1. At the cap 3 copies give "3 / -" and a full bar.
  v.text = Field(r, 2) + (p.need >= 1 ? " / " + std::to_string(p.need) : " / -");
  if (p.need > 0) {
    const float ratio = *copies / static_cast<float>(p.need);
    v.ratio = ratio > 1 ? 1 : ratio;
  } else {
    v.ratio = *copies > 0 ? 1 : 0;
  }
  return v;
}

std::optional<double> RankUpCost(ItemKind kind, int grade) {
  auto text = EquipmentReads::Current().Balance(KindData(kind).rankUpCostKey);
  if (!text) return std::nullopt;
  auto arr = BalanceValue::ParseArray(*text);
  if (!arr) return std::nullopt;
  // A grade outside the table costs 0, which is a real price; nothing is returned only when the
  // price could not be read.
  if (grade < 0 || grade >= static_cast<int>(arr->size())) return 0.0;
  return BalanceValue::ParseDouble((*arr)[grade]);
}

int IsRankUp(ItemKind kind, const ItemRecord& r) {
  int state;
  const int level = FieldInt(r, 3).value_or(0);
  if (level < 6) {
    state = 0;
  } else {
    auto text = EquipmentReads::Current().StoredList(kind);
    auto list = text ? ParseList(*text) : std::nullopt;
    if (!list) {
      state = 1;
    } else {
      int partners = 0;
      for (const ItemRecord& e : *list)
        if (Field(e, 1) == Field(r, 1) && FieldInt(e, 3).value_or(0) > 5) ++partners;
      if (partners < 2) {
        state = 1;
      } else {
        auto cost = RankUpCost(kind, FieldInt(r, 1).value_or(0));
        // A cost that cannot be read is never taken as free.
        state = cost && EquipmentReads::Current().Coins() >= *cost ? 3 : 2;
      }
    }
  }
  // Comes last because the top grade overrides every state above, including 0 for a low level.
  if (FieldInt(r, 1) == KindData(kind).topGrade) state = 4;
  eng::LogDebug("Equipment", "RankUp = " + std::to_string(state));
  return state;
}

// The three flags are, in order, buyAlwaysCopiesShort, rankGate and logsIsBuyOK. The table is
// built once and not changed, so pointers from FindRuleMember stay valid while the program runs.
const std::vector<RuleMember>& RuleMembers() {
  using K = ItemKind;
  static const std::vector<RuleMember> members{
      // the information popups
      {"Main_SpinnerInformation", K::Spinner, true, true, false},
      {"Main_AuraInformation", K::Aura, false, true, false},
      {"Main_Parts_1_Information", K::Parts1, false, true, false},
      {"Main_Parts_2_Information", K::Parts2, false, true, false},
      {"Main_Parts_3_Information", K::Parts3, false, true, false},
      // the inventory cells
      {"Item_Spinner", K::Spinner, false, false, false},
      {"Item_AuraParts", K::Aura, false, false, false},
      {"Item_Parts_1", K::Parts1, false, false, false},
      {"Item_Parts_2", K::Parts2, false, false, false},
      {"Item_Parts_3", K::Parts3, false, false, false},
      // the rank-up popups
      {"Main_SpinnerRankUp", K::Spinner, false, true, false},
      {"Main_AuraRankUp", K::Aura, false, true, false},
      {"Main_Parts_1_RankUp", K::Parts1, false, true, false},
      {"Main_Parts_2_RankUp", K::Parts2, false, true, false},
      // the rank-up candidate cells
      {"Item_Spinner_RankUp", K::Spinner, false, false, true},
      {"Item_Aura_RankUp", K::Aura, false, false, true},
      {"Item_Parts1_RankUp", K::Parts1, false, false, false},
      {"Item_Parts2_RankUp", K::Parts2, false, false, false},
  };
  return members;
}

const RuleMember* FindRuleMember(std::string_view holder) {
  for (const RuleMember& m : RuleMembers())
    if (holder == m.holder) return &m;
  return nullptr;
}

int IsBuyOKFor(const RuleMember& member, const ItemRecord& r) {
  // Returns before PriceOf, so for such a holder even an unreadable record neither throws nor
  // logs.
  if (member.buyAlwaysCopiesShort) return 0;
  const int state = IsBuyOK(member.kind, r);
  if (member.logsIsBuyOK) eng::LogDebug("Equipment", "IsBuyOK = " + std::to_string(state));
  return state;
}
