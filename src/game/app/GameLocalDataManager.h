#pragma once
#include "engine/core/Object.h"
// The second local store: out-game upgrade levels under "OutGameUpgrade_<index>" and the state of
// earlier game types, built like LocalDataManager under the prefix "GameSaveData_" (file
// "GameSaveData_<AppID>.es"), with "NoData" for an absent value. It also caches the player level
// and the coins for the menu and the pause screen.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/json/Record.h"
#include "engine/values/Masked.h"
#include "game/app/LocalStorage.h"

class LocalDataManager;

// Cleared levels by level number (decimal text).
struct GameSaveData_GameClear {
  std::map<std::string, bool> GameClearList;
  GB_RECORD(GameSaveData_GameClear, GameClearList)
};

class GameLocalDataManager : public eng::Component {
 public:
  static constexpr const char* kNoData = "NoData";

  GameLocalDataManager(LocalStorage& storage, LocalDataManager& local, std::function<std::string()> deviceId);
  ~GameLocalDataManager() override;

  eng::MaskedInt CurrentLevel = 1;
  eng::MaskedDouble coin = 0.0;
  bool isChaged = false;
  std::optional<GameSaveData_GameClear> GameClearData;

  void SetData(const std::string& key, const std::string& data);
  // "NoData" when no layer holds a value other than "NoData".
  std::string GetData(const std::string& key);

  int GetUpgradeLevel(int index);
  void SetUpgradeLevel(int index, int level);

  void LoadLocalData();
  void SaveLocalData();
  void AddCoin(int c);
  void ResetGameDatas();
  void SaveGameDatas() {}  // intended: the game data are saved where they change, not here
  bool LoadGameDatas() { return false; }

  bool IsClearLevel(int level);
  void ClearLevel(int level);
  // Raises the stored player level when the level just played is the cached one.
  void AddMaxLevel();
  // The level being played (GamePlayManager.PlayLevel); 1 until set.
  std::function<int()> playLevel;

  // Empties the memory layer and deletes this store's file; true when the file is gone.
  bool DeleteAll();

  std::string SaveFileName() const;
  std::string FileTag(const std::string& key) const;
  std::string PrefKey(const std::string& key) const;

 private:
  LocalStorage& storage_;
  // The progress store; read through a reference that turns null when that store is destroyed
  // first, so tear-down order between the two does not matter.
  eng::Ref<LocalDataManager> localRef_;
  LocalDataManager& local_;
  std::function<std::string()> deviceId_;
  std::map<std::string, std::string> bufferData;
};
