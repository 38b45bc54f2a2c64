#pragma once
// The rank-up of an owned item: a main item and a sacrifice of the same grade, both at level 6 or
// more, for a chance at the item of the next grade (the main item's number plus the kind's step,
// the same prefix, one grade higher, its name key and picture). Either way both items stay in the
// list at level 1 with their copies; on success the new item is added, or gains a copy when it is
// owned already, and becomes the equipped item of the kind.
//
// The chance is element (main level + sacrifice level - 1) of the sacrifice grade's chance table,
// a percentage; a draw from 0 to 99 below it succeeds.
#include <optional>
#include <string>
#include <vector>

#include "game/equipment/info/ItemModel.h"

namespace rankup {

// The id a rank-up makes from an id; nothing when the id is not one of the kind's.
std::optional<std::string> NextId(ItemKind kind, const std::string& id);
// The chance of a pair, read from the sacrifice grade's table; nothing when the grade has no
// table, the table is missing or malformed, or too short for the pair.
std::optional<int> ChanceOf(ItemKind kind, const ItemRecord& main, const ItemRecord& sacrifice);
// Whether a draw (0 to 99) succeeds against a chance.
inline bool Succeeds(int chance, int draw) { return draw < chance; }

// The stored entries that may be sacrificed for `main`, in stored order: the same grade text, level
// 6 or more, another id.
std::vector<ItemRecord> Candidates(const ItemList& stored, const ItemRecord& main);
// Whether `sacrifice` may still be sacrificed for `main` in the stored list.
bool StillCandidate(const ItemList& stored, const ItemRecord& main, const ItemRecord& sacrifice);

struct Outcome {
  ItemList list;                     // the new list, in stored order
  ItemRecord main;                   // the main item's entry (level 1)
  ItemRecord sacrifice;              // the sacrifice's entry (level 1)
  std::optional<ItemRecord> result;  // on success: the item made (or the owned one with a copy more)
};
// Both entries reset to level 1 and, on success, the next-grade item merged in; the list sorted.
Outcome Apply(ItemKind kind, ItemList stored, const ItemRecord& main, const ItemRecord& sacrifice, bool success);

}  // namespace rankup
