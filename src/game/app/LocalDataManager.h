#pragma once
// The player's progress on the device: text values under text keys, written to three layers at
// once (a memory map, the player preferences and the save file "SaveData_<AppID>.es") and read
// back from the first layer that has one, so progress survives the loss of either file.
//
// Keys on disk carry the store id and the device id ("SaveData_47GameData_<device id>_Coin" in
// the preferences, tag "GameData_<device id>_Coin" in the file), so another device id sees none of
// them. Values are enciphered in memory and in the preferences; the file is encrypted whole.
// Storage failures are reported under SaveFileStore and never reach the caller.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/json/Record.h"
#include "game/app/LocalStorage.h"
#include "protocol/ProtocolRecords.h"

class GameLocalDataManager;

// The equipped item of one slot ("NoData" for none).
struct LocalData_SelectdSpinner {
  std::string ID = "NoData";
  int grade = 0;
  GB_RECORD(LocalData_SelectdSpinner, ID, grade)
  bool operator==(const LocalData_SelectdSpinner&) const = default;
};

class LocalDataManager : public eng::Component {
 public:
  enum class LastGameMode { FFA_Type_1 = 0, TeamBattle10vs10_Type_1 = 1, TeamBattle10vs10_Type_2 = 2 };

  // deviceId answers the current device id (InstantDeviceID.GetDeviceID); it is asked at every
  // access, so a device id made during the run takes effect at once.
  LocalDataManager(LocalStorage& storage, std::function<std::string()> deviceId);

  // Built-in data-set resource names.
  std::string resourceFolderKey = "QA46OqbmdA";
  std::string localizationTXTKey = "ofrjwR9085";
  std::string balanceTXTKey = "klyO538HMz";

  // ---- the store ------------------------------------------------------------------------------
  void SetData(const std::string& key, const std::string& data);
  std::optional<std::string> GetData(const std::string& key);
  void SetData_OnMemory(const std::string& key, const std::string& data);
  std::optional<std::string> GetData_OnMemory(const std::string& key);
  void SetPlayerPref_String(const std::string& key, const std::string& data) {
    storage_.SetPlayerPref_String(key, data);
  }
  std::optional<std::string> GetPlayerPref_String(const std::string& key) { return storage_.GetPlayerPref_String(key); }
  // Erases every local save of the application: every preference and the save files of both
  // store ids. Every deletion is tried; a missing file counts as deleted; the rest are reported.
  // True when everything is gone. The memory layer stays until the end of the run.
  bool ResetDatas();

  // The persistent names of a key (exposed for tests and tools).
  std::string SaveFileName() const;
  std::string FileTag(const std::string& key) const;
  std::string PrefKey(const std::string& key) const;

  // ---- typed keys -------------------------------------------------------------------------------
  void SetCoin(double count);
  double GetCoin();
  void SetJewel(int count);
  int GetJewel();
  void SetLevel(int count);
  int GetLevel();
  void SetXP(int count);
  int GetXP();
  void SetMVPCount(int count);
  int GetMVPCount();
  void SetHoney(int count);
  int GetHoney();
  void SetKillCount(int count);
  int GetKillCount();
  void SetPlayCount(int count);
  int GetPlayCount();
  void AddPlayCount();
  void SetLastPlayGameMode(LastGameMode mode);
  LastGameMode GetLastPlayGameMode();
  void SetResultChestBoxCount(int count);
  int GetResultChestBoxCount();
  void SetChestOpenCount(int count);
  int GetChestOpenCount();
  void SetClanID(int id);
  int GetClanID();
  void SetClanName(const std::string& name);
  std::string GetClanName();
  // Written only when higher than the stored best.
  void SetBestScore(int bestScore);
  int GetBestScore();
  void SetLadderScore(int count);
  // The stored ladder score, raised to SumStatusLevel() when that is higher.
  int GetLadderScore();
  void SetFreeCoinTime(int64_t ticks);
  int64_t GetFreeCoinTime();
  void SetLogOutGameTime();
  void ResetLogOutGameTime();
  // Whole minutes since the stored log-out time (truncated toward zero); 0 when none is stored.
  int GetLogOutGameTime_PerMin();
  void PutOnCharacterItem(int id);
  int SelectCharacterItem();
  void PutOnFlagItem(int id);
  int SelectFlagItem();
  void SetGreenBoxCount(int id, int count);
  int GetGreenBoxCount(int id);
  void SetItemLevelUpCount(int grade, int level, int count);
  int GetItemLevelUpCount(int grade, int level);
  void SetUserDatas(const std::string& categroy, const std::string& json);
  std::optional<std::string> GetUserDatas(const std::string& categroy);
  void SetUserDatas(REQ_UserDatas_DataType categroy, const std::string& json);
  std::optional<std::string> GetUserDatas(REQ_UserDatas_DataType categroy);
  void SetSelectdSpinner(const LocalData_SelectdSpinner& spinner);
  LocalData_SelectdSpinner GetSelectdSpinner();
  void SetSelectdCharacter(const LocalData_SelectdSpinner& spinner);
  LocalData_SelectdSpinner GetSelectdCharacter();
  void SetSelectd_Parts_1(const LocalData_SelectdSpinner& spinner);
  LocalData_SelectdSpinner GetSelectd_Parts_1();
  void SetSelectd_Parts_2(const LocalData_SelectdSpinner& spinner);
  LocalData_SelectdSpinner GetSelectd_Parts_2();
  void SetSelectd_Parts_3(const LocalData_SelectdSpinner& spinner);
  LocalData_SelectdSpinner GetSelectd_Parts_3();
  void SetFriendHistory(const std::string& data);
  std::optional<std::string> GetFriendHistory();
  void SetFriendData(const std::string& data);
  std::optional<std::string> GetFriendData();
  void SetNoticeData(const std::string& data);
  std::optional<std::string> GetNoticeData();
  // Memory only: lost at the end of the run.
  void SetFriendCreateRoomInfo(const std::string& data);
  std::optional<std::string> GetFriendCreateRoomInfo();

  // Sum of the out-game upgrade levels 0, 1, 2, 5, 6, 7, 8, 9 (an absent level counts 1).
  int SumStatusLevel();
  // Whether the time-limited product is still running per the stored Ticket category.
  bool CheckUsePeriodItem(const std::string& itemID);

  // The game save store that holds the upgrade levels (set when it is created).
  void SetGameLocalDataManager(GameLocalDataManager* g) { gameLocal_ = g; }
  LocalStorage& storage() { return storage_; }

  static constexpr const char* kIOSProductPrefix = "tx417a_";

 private:
  // True when the preferences and the save file both hold `data` for the key.
  bool StoredEverywhere(const std::string& key, const std::string& data);
  int GetInt(const std::string& key, int absent);
  void SetInt(const std::string& key, int value) { SetData(key, std::to_string(value)); }
  int64_t GetInt64(const std::string& key, int64_t absent);
  LocalData_SelectdSpinner GetSelection(const std::string& key, const char* absentId);
  void Log(const std::string& line);

  LocalStorage& storage_;
  std::function<std::string()> deviceId_;
  std::map<std::string, std::string> bufferData;
  GameLocalDataManager* gameLocal_ = nullptr;
};
