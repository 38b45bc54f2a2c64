/*
 * Computes rank-ups on plain records without touching the popup or saving anything. Candidates and
 * StillCandidate share one eligibility test, ChanceOf reads the balance table, and Apply turns a
 * list and a decided result into a new list that the caller commits.
 */
#include "game/equipment/rankup/RankUpRules.h"

#include "game/app/BalanceValue.h"

namespace rankup {

std::optional<std::string> NextId(ItemKind kind, const std::string& id) {
  auto n = IdNumber(kind, id);
  if (!n) return std::nullopt;
  return KindData(kind).idPrefix + std::to_string(*n + KindData(kind).idStep);
}

std::optional<int> ChanceOf(ItemKind kind, const ItemRecord& main, const ItemRecord& sacrifice) {
  auto grade = FieldInt(sacrifice, 1);
  auto a = FieldInt(main, 3);
  auto b = FieldInt(sacrifice, 3);
  if (!grade || !a || !b) return std::nullopt;
  auto key = RankUpChanceKey(kind, *grade);
  if (!key) return std::nullopt;
  auto text = EquipmentReads::Current().Balance(*key);
  auto table = text ? BalanceValue::ParseArray(*text) : std::nullopt;
  // Two level 6 items read element 11, the lowest eligible pair, so a table needs at least 12
  // elements to serve it.
  const long index = static_cast<long>(*a) + *b - 1;
  if (!table || index < 0 || index >= static_cast<long>(table->size())) return std::nullopt;
  return BalanceValue::ParseInt((*table)[static_cast<size_t>(index)]);
}

namespace {
bool Sacrificable(const ItemRecord& e, const ItemRecord& main) {
  // Grades are compared as text, and an unreadable level counts as 0 and so fails the test.
  return Field(e, 1) == Field(main, 1) && FieldInt(e, 3).value_or(0) >= 6 && Field(e, 0) != Field(main, 0);
}
}  // namespace

std::vector<ItemRecord> Candidates(const ItemList& stored, const ItemRecord& main) {
  std::vector<ItemRecord> out;
  for (const ItemRecord& e : stored)
    if (Sacrificable(e, main)) out.push_back(e);
  return out;
}

bool StillCandidate(const ItemList& stored, const ItemRecord& main, const ItemRecord& sacrifice) {
  for (const ItemRecord& e : stored)
    if (Field(e, 0) == Field(sacrifice, 0) && Field(e, 1) == Field(sacrifice, 1)) return Sacrificable(e, main);
  return false;
}

Outcome Apply(ItemKind kind, ItemList stored, const ItemRecord& main, const ItemRecord& sacrifice, bool success) {
  Outcome o;
  o.main = main;
  o.sacrifice = sacrifice;
  for (ItemRecord& e : stored) {
    // The level is field 3, so an entry with fewer than four fields cannot be reset and is left as
    // it is.
    if (e.Datas.size() < 4) continue;
    if (Field(e, 0) == Field(main, 0) && Field(e, 1) == Field(main, 1)) {
      e.Datas[3] = "1";
      o.main = e;
    } else if (Field(e, 0) == Field(sacrifice, 0) && Field(e, 1) == Field(sacrifice, 1)) {
      e.Datas[3] = "1";
      o.sacrifice = e;
    }
  }
  if (success) {
    if (auto id = NextId(kind, Field(main, 0))) {
      ItemRecord made{
          {*id, std::to_string(FieldInt(main, 1).value_or(0) + 1), "1", "1", Field(main, 4), Field(main, 5)}};
      // An owned item goes from, say, 2 copies to 3 and keeps its level; a new one starts with 1
      // copy at level 1.
      if (ItemRecord* owned = FindEntry(stored, made.Datas[0], made.Datas[1])) {
        owned->Datas[2] = std::to_string(FieldInt(*owned, 2).value_or(0) + 1);
        o.result = *owned;
      } else {
        stored.push_back(made);
        o.result = made;
      }
    }
  }
  // Sorting moves entries, so the outcome's records were copied out beforehand instead of being
  // kept as pointers into the list.
  SortStored(stored);
  o.list = std::move(stored);
  return o;
}

}  // namespace rankup
