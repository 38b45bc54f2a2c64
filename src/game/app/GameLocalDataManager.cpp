/*
 * Keeps text values by key in an encrypted memory buffer, a save file and the player preferences,
 * and holds working copies of coin and level. SetData writes all three places, and GetData tries
 * them in the order memory, file, preferences. Coin, level and cleared levels go through
 * LocalDataManager instead: LoadLocalData copies coin and level in, and SaveLocalData writes coin
 * back.
 */
#include "game/app/GameLocalDataManager.h"

#include <charconv>

#include "game/app/LocalDataManager.h"
#include "protocol/ProtocolUtil.h"

GameLocalDataManager::GameLocalDataManager(LocalStorage& storage, LocalDataManager& local,
                                           std::function<std::string()> deviceId)
    : storage_(storage), localRef_(&local), local_(local), deviceId_(std::move(deviceId)) {
  local_.SetGameLocalDataManager(this);
}

// Unregisters what the constructor registered, so LocalDataManager keeps no pointer to a destroyed
// object.
GameLocalDataManager::~GameLocalDataManager() {
  if (LocalDataManager* local = localRef_.get()) local->SetGameLocalDataManager(nullptr);
}

std::string GameLocalDataManager::SaveFileName() const {
  return "GameSaveData_" + std::to_string(storage_.appId()) + ".es";
}

// With device id "D1" and key "K" the tag is "GameData_D1_K". PrefKey builds on it, so changing
// this form makes values already stored under either name unreachable.
std::string GameLocalDataManager::FileTag(const std::string& key) const {
  return "GameData_" + (deviceId_ ? deviceId_() : std::string()) + "_" + key;
}

std::string GameLocalDataManager::PrefKey(const std::string& key) const {
  return "GameSaveData_" + std::to_string(storage_.appId()) + FileTag(key);
}

void GameLocalDataManager::SetData(const std::string& key, const std::string& data) {
  bufferData[key] = Tovix::ProtocolUtil::EncryptString(data);
  storage_.SetPlayerPref_String(PrefKey(key), data, key);
  storage_.WriteFileString(SaveFileName(), FileTag(key), data, key);
}

std::string GameLocalDataManager::GetData(const std::string& key) {
  std::string value = kNoData;
  bool found = false;
  if (auto it = bufferData.find(key); it != bufferData.end()) {
    try {
      value = Tovix::ProtocolUtil::DecryptString(it->second);
      found = true;
    } catch (const std::exception& e) {
      storage_.report("GameLocalDataManager.GetData / memory / " + key + " / " + e.what());
      // Dropping the unreadable entry lets the file copy below refill the buffer.
      bufferData.erase(it);
    }
  }
  if (!found) {
    if (auto fromFile = storage_.ReadFileString(SaveFileName(), FileTag(key), key)) {
      bufferData[key] = Tovix::ProtocolUtil::EncryptString(*fromFile);
      value = *fromFile;
    }
  }
  // A stored kNoData counts as no value, so the preferences are still asked.
  if (value != kNoData) return value;
  auto pref = storage_.GetPlayerPref_String(PrefKey(key), key);
  return pref ? *pref : kNoData;
}

int GameLocalDataManager::GetUpgradeLevel(int index) {
  const std::string v = GetData("OutGameUpgrade_" + std::to_string(index));
  if (v == kNoData) return 1;
  int level = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), level);
  // The whole text must be a number: "12" gives 12, while "12a" and an empty text are reported and
  // give 1.
  if (ec != std::errc() || p != v.data() + v.size()) {
    storage_.report("GameLocalDataManager.GetUpgradeLevel / OutGameUpgrade_" + std::to_string(index) +
                    " / not an integer");
    return 1;
  }
  return level;
}

void GameLocalDataManager::SetUpgradeLevel(int index, int level) {
  SetData("OutGameUpgrade_" + std::to_string(index), std::to_string(level));
}

void GameLocalDataManager::LoadLocalData() {
  CurrentLevel = local_.GetLevel();
  coin = local_.GetCoin();
}

// Writes only after AddCoin has set the flag; until then added coins exist only in this object.
void GameLocalDataManager::SaveLocalData() {
  if (!isChaged) return;
  isChaged = false;
  local_.SetCoin(coin);
}

void GameLocalDataManager::AddCoin(int c) {
  coin += static_cast<double>(c);
  isChaged = true;
}

void GameLocalDataManager::ResetGameDatas() { SetData("GameSaveData", kNoData); }

// The record is parsed once and then kept. A missing or unreadable one is not kept, so the next
// call reads it again.
bool GameLocalDataManager::IsClearLevel(int level) {
  if (!GameClearData) {
    auto stored = local_.GetData("ClearLevel");
    if (!stored) return false;
    try {
      GameClearData = eng::json::read<GameSaveData_GameClear>(*stored);
    } catch (const std::exception& e) {
      storage_.report(std::string("IsClearLevel / ClearLevel / ") + e.what());
      return false;
    }
  }
  auto it = GameClearData->GameClearList.find(std::to_string(level));
  return it != GameClearData->GameClearList.end() && it->second;
}

// Starts from the stored record, not the cached one, then updates both, so IsClearLevel sees the
// change at once.
void GameLocalDataManager::ClearLevel(int level) {
  std::optional<GameSaveData_GameClear> record;
  if (auto stored = local_.GetData("ClearLevel")) {
    try {
      record = eng::json::read<GameSaveData_GameClear>(*stored);
    } catch (const std::exception& e) {
      storage_.report(std::string("ClearLevel / ClearLevel / ") + e.what());
    }
  }
  if (!record) record.emplace();
  record->GameClearList[std::to_string(level)] = true;
  GameClearData = record;
  local_.SetData("ClearLevel", eng::json::write(*GameClearData, eng::json::EnumStyle::Name));
}

void GameLocalDataManager::AddMaxLevel() {
  const int played = playLevel ? playLevel() : 1;
  // Only finishing the current level moves progress: at level 5, playing 5 stores 6 and replaying
  // 3 stores nothing.
  if (played == CurrentLevel.value()) local_.SetLevel(CurrentLevel.value() + 1);
}

bool GameLocalDataManager::DeleteAll() {
  // Cleared as well, since GetData would otherwise keep answering from memory.
  bufferData.clear();
  return storage_.DeleteWholeFile(SaveFileName());
}
