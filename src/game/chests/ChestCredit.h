#pragma once
// Crediting the rewards of a chest-opening screen, all at once when it is shown: jewels and coins
// to the balances, materials into the material inventory, spinners, auras and parts into their
// owned-item lists; the changed lists are stored and sent in one user-data commit.
//
// Merging: a new material adds its count to the first entry of the same item id, grade and type;
// a new item adds its copies to the first entry of the same key ("Spinner_12") and grade. An
// entry appended earlier in the same pass takes part, so two new copies of one item make one
// entry. Lists are then stored highest grade first (and highest level first within a grade for
// the owned items), by the exchange passes every writer of these lists uses.
//
// Coins after a match: the chest coins are added once to the stored coins and once to the
// match's running total; the result panel's later gain (running total minus the total at the
// match start) must stay the match's own gold, so the match-start total moves up by the same
// amount (stores.raiseMatchStartCoins).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/chests/ChestBoxManager.h"
#include "protocol/ProtocolRecords.h"

// What the crediting reads and writes; every unset member goes to the running game's roots.
struct ChestCreditStores {
  std::function<double()> getCoin;
  std::function<void(double)> setCoin;
  std::function<int()> getJewel;
  std::function<void(int)> setJewel;
  // The stored text of a user-data category, nothing when absent.
  std::function<std::optional<std::string>(REQ_UserDatas_DataType)> getList;
  // A balance value (the item records for the name key).
  std::function<std::optional<std::string>(const std::string& key)> balance;
  // The match's running coin total (`GameScoreManager.currentGold`) and its setter.
  std::function<double()> matchGold;
  std::function<void(double)> setMatchGold;
  // Moves the result panel's match-start coin total (`Result_Panel.coinsAtMatchStart`) up.
  std::function<void(double)> raiseMatchStartCoins;
  // `UserDatasManager.Update_ResultChest` (material, spinner, aura, parts 1, parts 2, parts 3).
  std::function<void(const std::optional<std::string>&, const std::optional<std::string>&,
                     const std::optional<std::string>&, const std::optional<std::string>&,
                     const std::optional<std::string>&, const std::optional<std::string>&)>
      commit;

  double GetCoin() const;
  void SetCoin(double v) const;
  int GetJewel() const;
  void SetJewel(int v) const;
  std::optional<std::string> GetList(REQ_UserDatas_DataType category) const;
  std::optional<std::string> Balance(const std::string& key) const;
  double MatchGold() const;
  void SetMatchGold(double v) const;
  void RaiseMatchStartCoins(double v) const;
  void Commit(const std::optional<std::string>& material, const std::optional<std::string>& spinner,
              const std::optional<std::string>& aura, const std::optional<std::string>& parts1,
              const std::optional<std::string>& parts2, const std::optional<std::string>& parts3) const;
};

class ChestCredit {
 public:
  // afterMatch: the screen after a match (the running total takes the coins too).
  ChestCredit(bool afterMatch, ChestCreditStores stores = {});

  // One rolled entry, in roll order; empty entries and types without a list give nothing.
  void Add(const ChestRollEntry& entry);
  // Stores the balances and the merged lists and commits them.
  void Commit();

  double CoinsAdded() const { return coinsAdded_; }
  int JewelsAdded() const { return jewelsAdded_; }

  // ---- the merge rules (also used by tests) ----
  static void MergeMaterial(std::vector<ChestBox_ReturnItemData>& list, const ChestBox_ReturnItemData& entry);
  // Highest grade first: for i upward, for every j after i, swap when grade(i) < grade(j).
  static void SortByGrade(std::vector<ChestBox_ReturnItemData>& list);
  // The owned-item key of a reward ("Spinner_12"), empty for the types without a list.
  static std::string ItemKey(const ChestBox_ReturnItemData& entry);
  static void MergeOwnedItem(std::vector<RES_UserDatas_CharacterA>& list, const ChestBox_ReturnItemData& entry,
                             const std::string& nameKey);
  // Grade descending, then level descending within a grade (two exchange passes).
  static void SortOwnedItems(std::vector<RES_UserDatas_CharacterA>& list);

 private:
  bool afterMatch_;
  ChestCreditStores stores_;
  double coins_ = 0;
  double coinsAdded_ = 0;
  int jewels_ = 0;
  int jewelsAdded_ = 0;
  std::vector<ChestBox_ReturnItemData> materials_;
  // Spinners, auras, parts 1, parts 2, parts 3.
  std::vector<ChestBox_ReturnItemData> items_[5];
};
