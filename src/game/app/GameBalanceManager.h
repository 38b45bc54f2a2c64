#pragma once
// The typed balance cache: the balance values that battle, menu and social code read as plain
// fields, loaded once from the balance table and kept until Refresh, plus per-item getters that
// read the table afresh on every call.
//
// A key that is missing, or whose value does not have its form, is reported (one report per key)
// and its field keeps the value it had: the construction value before the first load, the last
// good value after it. The load never stops at such a key; every other key is still read, and the
// cache is marked loaded when the pass is over. LoadIssues() lists what the last pass refused.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/values/Masked.h"
#include "game/app/GameBalanceData.h"

class BalanceDataManager;

// A per-item balance row that is missing or malformed.
class BalanceDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GameBalanceManager : public eng::Component {
 public:
  // ---- loaded from the balance table, in load order ----------------------------------------------
  eng::MaskedBool Ads_Banner = false;
  eng::MaskedBool Ads_Interstitial = false;
  std::vector<std::string> resultCoinBox;
  std::vector<std::string> jewelryCount;
  std::vector<std::string> jewelryGold;
  std::vector<std::string> healkit;  // [0] raw "HealCount", [1] raw "Heal"
  int StarPointCount = 0;
  std::vector<std::string> DeathLv;
  std::vector<std::vector<std::string>> DeathJewelry;
  GameBalanceData_PlayerCount PlayerCount;
  float AI_Level = 1.5f;
  std::vector<GameBalanceData_Status> outGameUpgradeStatus;  // rows "Status_0" .. "Status_14"
  std::vector<std::string> MapSizePlayerDeath;
  std::vector<std::string> MapSizeChange;
  int OfflineGoldTimeMinut = 480;
  double outRewardGoldRatio = 1.0;
  int UserExp_Req = 0;
  int UserExpSend_Status = 0;
  int UserExpSend_Mvp = 0;
  int clanCreateGold = 0;
  int LowLevelLimit = 0;
  int LowLevelFindLimit = 0;
  int FriendMaxUser = 0;
  int FriendPlayerCount = 0;
  int Team_Reward = 0;
  float DashSpeed = 2.2f;
  int vs10_Time = 0;
  std::vector<std::string> vs10_JewelryCount;
  int vs10_StarPointCount = 0;
  int vs10_Heal = 0;
  int vs10_HealCount = 0;
  int vs10_HealCount_T2 = 0;  // from the key "HealCount_T2"
  float vs10_DashSpeed = 0;
  float vs10_DashTime = 0;
  float deathStarPer = 0;
  int MultiplayerBGTimeout = 0;
  int Chest_Count = 0;
  float Chest_CoolTime = 0;
  std::vector<GameBalanceData_ChestPer> Chest_Per;
  int vs10_Chest_Count = 0;
  float vs10_Chest_CoolTime = 0;
  std::vector<GameBalanceData_ChestPer> vs10_Chest_Per;
  GameBalanceData_LadderScore LadderScore;
  bool loadComplete = false;

  // ---- set on the component in the start-up scene (no load touches them) -------------------------
  std::vector<std::string> colorCount{"0", "10", "20", "30", "40", "50"};
  std::vector<GameBalanceData_StageBalance_Item> StageBalances{
      {1, 10, 5.0f, 4.0f, 8.0f, 100}, {2, 15, 4.5f, 4.0f, 9.0f, 150}, {3, 20, 4.0f, 5.0f, 10.0f, 200}};
  GameBalanceData_CharacterSize CharacterSize{20, 0.5f, 2.0f};
  float DashTime = 3.5f;
  float DashCoolTime = 5.5f;
  float Team_ATK_Boost = 1.5f;
  int Team_Time_Base = 120;
  int Team_Time_Boost = 60;
  int Team_Time_Add = 30;
  int Team_Time_TimeGuide = 10;
  int Team_HealCoolTime = 15;
  int Team_StarCoolTime = 10;
  int Team_Heal = 20;
  int Team_CrownCoolTime = 20;
  int Team_CrownCoolTime_B = 10;
  int Team_ResurrectionCoo = 5;
  int Team_VictoryReqCrown = 10;

  // ---- loading -------------------------------------------------------------------------------------
  // The balance table read by the cache; the root's when none is set.
  void SetSource(BalanceDataManager* source) { source_ = source; }

  // Fills the loaded fields unless the cache is already loaded.
  void LoadData();
  // Marks the cache not loaded and loads it again.
  void Refresh();

  struct LoadIssue {
    std::string key;
    std::string problem;
  };
  // A quiet cache records what it refuses without reporting it (a trial load of a candidate set).
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  // The keys the last load pass refused (empty after a clean pass).
  const std::vector<LoadIssue>& LoadIssues() const { return issues_; }

  // ---- reads of the table (afresh at every call) -------------------------------------------------
  // "LadderScore" decoded; throws BalanceDataError when absent or malformed.
  GameBalanceData_LadderScore GetData_LadderScore();
  // The item row under an item id ("Spinner_80000", "Aura_...", "Parts1_..."): a JSON array of at
  // least 9 + 2 * MaxStatusCount strings. Throws BalanceDataError naming the id when the row is
  // absent, shorter, or an entry does not parse. Entries past the layout are ignored.
  GameBalanceData_Spinner GetData_Spinner(const std::string& spinnerID);
  // Entry `grade` of "Spinner_MaxLv", "Parts1_MaxLv", "Parts2_MaxLv". Throws BalanceDataError when
  // the key is absent or malformed, or the grade lies outside the array.
  int GetMaxLevel_Spinner(int grade);
  int GetMaxLevel_Parts_1(int grade);
  int GetMaxLevel_Parts_2(int grade);
  // Entry `grade` of "SpinnerRankUpGold" / "Parts<n>_RankUpGold" as a double; 0 when the grade is
  // at or past the end. Throws BalanceDataError when the key is absent or malformed.
  double GetCost_RankUp(int grade);
  double GetCost_RankUp_Parts_1(int grade);
  double GetCost_RankUp_Parts_2(int grade);
  double GetCost_RankUp_Parts_3(int grade);

 private:
  BalanceDataManager* source();
  std::optional<std::string> read(const std::string& key);
  void refuse(const std::string& key, const std::string& problem);
  int maxLevel(const char* key, int grade);
  double rankUpCost(const char* key, int grade);

  BalanceDataManager* source_ = nullptr;
  std::vector<LoadIssue> issues_;
  bool quiet_ = false;
};
