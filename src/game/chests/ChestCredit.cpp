/*
 * Collects the rewards of one chest screen and writes them to the balances and stored inventories
 * in a single pass. Add sorts each rolled entry into running totals or pending lists; Commit then
 * updates the balances, merges the pending entries into the stored lists, sorts them and hands
 * over the resulting texts. All reading and writing goes through ChestCreditStores, whose methods
 * prefer a supplied function and otherwise use the running game's objects. The order of kLists
 * ties the pending lists, the stored categories and the commit arguments together.
 */
#include "game/chests/ChestCredit.h"

#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/BalanceValue.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/backend/UserDatasManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/Result_Panel.h"
#include "game/menu/Main.h"

namespace {

using Type = ChestMaterialType;
using Key = REQ_UserDatas_DataType;
constexpr const char* kTag = "chests";
constexpr auto kNum = eng::json::EnumStyle::Number;

LocalDataManager* local() {
  GameStart* root = GameStart::Instance();
  return root ? root->localDataManager.get() : nullptr;
}

GameScoreManager* score() {
  GamePlay* battle = GamePlay::Instance();
  return battle ? battle->gameScoreManager.get() : nullptr;
}

// trunc toward zero, held inside the int range.
int Trunc(double v) {
  // NaN is the one value unequal to itself and becomes 0. The bounds are tested before the cast
  // because converting an out-of-range double to int is undefined in C++.
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// A missing field and one that does not parse both give `absent`, so short records can still be
// compared.
int IntOr(const std::vector<std::string>& datas, size_t i, int absent) {
  if (i >= datas.size()) return absent;
  return BalanceValue::ParseInt(datas[i]).value_or(absent);
}

// The owned-item lists in commit order, with their categories and reward types.
struct ListKind {
  Type type;
  Key category;
};
// The position here is also the index into items_ and into the lists of ChestCredit::Commit, which
// passes them on in this order. Moving a row without changing that call would send a list as the
// wrong argument.
constexpr ListKind kLists[5] = {{Type::Spinner, Key::Character_A},
                                {Type::AuraParts, Key::Character_B},
                                {Type::Parts_1, Key::Parts_1},
                                {Type::Parts_2, Key::Parts_2},
                                {Type::Parts_3, Key::Parts_3}};

// -1 marks a type without an owned-item list: Cash, Gold, Material or an unknown number.
int ListIndex(int cType) {
  for (int i = 0; i < 5; ++i)
    if (int(kLists[i].type) == cType) return i;
  return -1;
}

}  // namespace

// ---- the stores -----------------------------------------------------------------------------------

double ChestCreditStores::GetCoin() const {
  // The pattern of all these accessors: the supplied function first, then the game's own object.
  // Where neither exists, a getter gives zero or nothing and a setter does nothing.
  if (getCoin) return getCoin();
  return local() ? local()->GetCoin() : 0.0;
}
void ChestCreditStores::SetCoin(double v) const {
  if (setCoin) return setCoin(v);
  if (local()) local()->SetCoin(v);
}
int ChestCreditStores::GetJewel() const {
  if (getJewel) return getJewel();
  return local() ? local()->GetJewel() : 0;
}
void ChestCreditStores::SetJewel(int v) const {
  if (setJewel) return setJewel(v);
  if (local()) local()->SetJewel(v);
}
std::optional<std::string> ChestCreditStores::GetList(REQ_UserDatas_DataType category) const {
  if (getList) return getList(category);
  return local() ? local()->GetUserDatas(category) : std::nullopt;
}
std::optional<std::string> ChestCreditStores::Balance(const std::string& key) const {
  if (balance) return balance(key);
  GameStart* root = GameStart::Instance();
  return root && root->balanceDataManager ? root->balanceDataManager->GetData(key) : std::nullopt;
}
double ChestCreditStores::MatchGold() const {
  if (matchGold) return matchGold();
  return score() ? score()->currentGold.value() : 0.0;
}
void ChestCreditStores::SetMatchGold(double v) const {
  if (setMatchGold) return setMatchGold(v);
  if (score()) score()->currentGold = v;
}
void ChestCreditStores::RaiseMatchStartCoins(double v) const {
  if (raiseMatchStartCoins) return raiseMatchStartCoins(v);
  if (Main* menu = Main::Instance(); menu && menu->result_Panel) menu->result_Panel->coinsAtMatchStart += v;
}
void ChestCreditStores::Commit(const std::optional<std::string>& material, const std::optional<std::string>& spinner,
                               const std::optional<std::string>& aura, const std::optional<std::string>& parts1,
                               const std::optional<std::string>& parts2,
                               const std::optional<std::string>& parts3) const {
  if (commit) return commit(material, spinner, aura, parts1, parts2, parts3);
  GameStart* root = GameStart::Instance();
  if (root && root->userDatasManager)
    root->userDatasManager->Update_ResultChest(material, spinner, aura, parts1, parts2, parts3);
  else eng::LogWarning(kTag, "the chest rewards were credited without a user-data synchroniser to send them");
}

// ---- the merge rules --------------------------------------------------------------------------------

void ChestCredit::MergeMaterial(std::vector<ChestBox_ReturnItemData>& list, const ChestBox_ReturnItemData& entry) {
  // Changes the first match in place: 5 stored plus 2 new of the same item, grade and type become
  // 7. Without a match the entry is appended, where a later entry of the same pass can find it.
  for (auto& e : list)
    if (e.itemID == entry.itemID && e.grade == entry.grade && e.cType == entry.cType) {
      e.count += entry.count;
      return;
    }
  list.push_back(entry);
}

// Not a stable sort: a swap can reverse entries of equal grade. Grades a1, b1, c2 come out as c2,
// b1, a1.
void ChestCredit::SortByGrade(std::vector<ChestBox_ReturnItemData>& list) {
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (list[i].grade < list[j].grade) std::swap(list[i], list[j]);
}

std::string ChestCredit::ItemKey(const ChestBox_ReturnItemData& entry) {
  // Tested first so that types without a list give an empty key and not a bare number.
  if (ListIndex(entry.cType) < 0) return {};
  return ChestBoxManager::ItemPrefix(entry.cType) + std::to_string(entry.itemID);
}

// The fields of Datas used here are 0 key, 1 grade, 2 copies, 3 level, 4 name key and 5 image
// name. A record with another grade, or a grade that does not parse, is passed over, so one key
// can have several records, one per grade. nameKey matters just for a new record; a matched one
// keeps its own.
void ChestCredit::MergeOwnedItem(std::vector<RES_UserDatas_CharacterA>& list, const ChestBox_ReturnItemData& entry,
                                 const std::string& nameKey) {
  const std::string key = ItemKey(entry);
  for (auto& item : list) {
    auto& d = item.Datas;
    if (d.empty() || d[0] != key) continue;
    auto grade = d.size() > 1 ? BalanceValue::ParseInt(d[1]) : std::nullopt;
    if (!grade || *grade != entry.grade) continue;
    // A record may end after its grade; it is extended so that the copies have a field to go into.
    if (d.size() < 3) d.resize(3);
    const double copies = BalanceValue::ParseDouble(d[2]).value_or(0.0);
    // Truncated after the addition: "4" copies plus 2.7 is stored as "6". Copies that do not parse
    // count as 0.
    d[2] = std::to_string(Trunc(copies + entry.count));
    return;
  }
  // A new record starts at level "1", which SortOwnedItems reads from field 3.
  list.push_back(RES_UserDatas_CharacterA{
      {key, std::to_string(entry.grade), std::to_string(Trunc(entry.count)), "1", nameKey, entry.ImageName}});
}

void ChestCredit::SortOwnedItems(std::vector<RES_UserDatas_CharacterA>& list) {
  auto grade = [](const RES_UserDatas_CharacterA& r) { return IntOr(r.Datas, 1, 0); };
  auto level = [](const RES_UserDatas_CharacterA& r) { return IntOr(r.Datas, 3, 0); };
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (grade(list[i]) < grade(list[j])) std::swap(list[i], list[j]);
  // Swaps only records of equal grade, so the grade order of the first pass holds. As (grade,
  // level), the records (2,1), (3,1), (2,5) become (3,1), (2,1), (2,5) and then (3,1), (2,5),
  // (2,1).
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (grade(list[i]) == grade(list[j]) && level(list[i]) < level(list[j])) std::swap(list[i], list[j]);
}

// ---- one pass ------------------------------------------------------------------------------------------

ChestCredit::ChestCredit(bool afterMatch, ChestCreditStores stores)
    : afterMatch_(afterMatch), stores_(std::move(stores)) {}

void ChestCredit::Add(const ChestRollEntry& entry) {
  if (!entry) return;
  const ChestBox_ReturnItemData& e = *entry;
  switch (static_cast<Type>(e.cType)) {
    // Jewels are truncated per entry and coins are not: two entries of 1.5 add 2 jewels, but 3.0
    // coins.
    case Type::Cash: jewelsAdded_ += Trunc(e.count); break;
    case Type::Gold: coinsAdded_ += e.count; break;
    case Type::Material: materials_.push_back(e); break;
    default:
      if (int i = ListIndex(e.cType); i >= 0) items_[i].push_back(e);
      break;
  }
}

// Meant to run once, after the last Add: the totals and pending lists are not cleared, so another
// call would credit them again.
void ChestCredit::Commit() {
  // The balances: the chest's coins go onto the stored coins (and once onto the match's total).
  stores_.SetCoin(stores_.GetCoin() + coinsAdded_);
  // With a start total of 100, a running total of 140 and 50 chest coins, the totals become 150
  // and 190, and the match's own gain stays 40.
  if (afterMatch_) {
    stores_.SetMatchGold(stores_.MatchGold() + coinsAdded_);
    stores_.RaiseMatchStartCoins(coinsAdded_);
  }
  stores_.SetJewel(stores_.GetJewel() + jewelsAdded_);

  // Stays empty when there are no new materials or the stored ones cannot be read, which tells the
  // commit that this list has no new text. An absent stored list counts as an empty one.
  std::optional<std::string> material;
  if (!materials_.empty()) {
    std::vector<ChestBox_ReturnItemData> list;
    bool readable = true;
    if (auto stored = stores_.GetList(Key::Material)) {
      try {
        list = eng::json::read<std::vector<ChestBox_ReturnItemData>>(*stored);
      } catch (const std::exception& e) {
        // The stored inventory is kept as it is rather than replaced by the new entries alone.
        eng::LogError(
            kTag, std::string("the stored materials do not read; the chest's materials are not added: ") + e.what());
        readable = false;
      }
    }
    if (readable) {
      for (const auto& e : materials_) MergeMaterial(list, e);
      SortByGrade(list);
      material = eng::json::write(list, kNum);
    }
  }

  std::optional<std::string> lists[5];
  for (int k = 0; k < 5; ++k) {
    if (items_[k].empty()) continue;
    std::vector<RES_UserDatas_CharacterA> list;
    if (auto stored = stores_.GetList(kLists[k].category)) {
      try {
        list = eng::json::read<std::vector<RES_UserDatas_CharacterA>>(*stored);
      } catch (const std::exception& e) {
        eng::LogError(kTag, std::string("the stored list ") + eng::json::enumName(kLists[k].category) +
                                " does not read; the chest's items of it are not added: " + e.what());
        // Skips just this list: its slot stays empty and the remaining ones are still merged.
        continue;
      }
    }
    for (const auto& e : items_[k]) {
      const std::string key = ItemKey(e);
      std::string nameKey;
      auto record = stores_.Balance(key);
      auto fields = record ? BalanceValue::ParseArray(*record) : std::nullopt;
      // The name key is the fifth field, so at least five are needed. Without it the item is still
      // credited, with an empty name key if its record is new.
      if (fields && fields->size() > 4) nameKey = (*fields)[4];
      else eng::LogWarning(kTag, "no name key in the record of " + key);
      MergeOwnedItem(list, e, nameKey);
    }
    SortOwnedItems(list);
    lists[k] = eng::json::write(list, kNum);
  }
  // Called even when no list changed; unchanged ones go as empty optionals.
  stores_.Commit(material, lists[0], lists[1], lists[2], lists[3], lists[4]);
}
