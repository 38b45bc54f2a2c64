#include "game/app/BalanceDataManager.h"

#include "engine/timing/Clock.h"
#include "game/app/BalanceValue.h"
#include "game/app/DataSetStore.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalStorage.h"
#include "game/app/StaticSet.h"
#include "protocol/ProtocolUtil.h"

LocalStorage& BalanceDataManager::storage() const { return DataSetStore::Storage(storage_); }

std::string BalanceDataManager::FileName() const { return "LocalData_" + std::to_string(storage().appId()) + ".es"; }

std::string BalanceDataManager::PrefKey(const std::string& key) const {
  return "LocalData_" + std::to_string(storage().appId()) + kTagPrefix + key;
}

std::optional<std::string> BalanceDataManager::GetData(const std::string& key) {
  LocalStorage& store = storage();
  if (auto it = bufferData.find(key); it != bufferData.end()) {
    try {
      return Tovix::ProtocolUtil::DecryptString(it->second);
    } catch (const std::exception&) {
      // A memory value that does not decipher reads as nothing: on to the preference layer.
    }
  } else if (auto stored = store.ReadFileString(FileName(), kTagPrefix + key)) {
    bufferData[key] = Tovix::ProtocolUtil::EncryptString(*stored);
    return stored;
  }
  return store.GetPlayerPref_String(PrefKey(key));
}

void BalanceDataManager::SetData(const std::string& key, const std::string& value) {
  LocalStorage& store = storage();
  bufferData[key] = Tovix::ProtocolUtil::EncryptString(value);
  store.SetPlayerPref_String(PrefKey(key), value);
  store.WriteFileString(FileName(), kTagPrefix + key, value);
}

void BalanceDataManager::SetDatas_Fast(const PData_Balance* set) {
  if (!set) return;
  SetData(kVersionKey, std::to_string(set->BalanceDataVersion));
  VersionCheck();
  LocalStorage& store = storage();
  eng::SaveBatch batch = store.files().openBatch(FileName(), store.encrypted());
  for (const auto& item : set->BalanceDataList) batch.saveString(kTagPrefix + item.KeyData, item.ValueData);
  batch.commit();
}

void BalanceDataManager::SetDatas_Low(const PData_Balance* set) {
  if (!set) return;
  SetData(kVersionKey, std::to_string(set->BalanceDataVersion));
  VersionCheck();
  for (const auto& item : set->BalanceDataList) SetData(item.KeyData, item.ValueData);
}

void BalanceDataManager::VersionCheck() {
  auto stored = GetData(kVersionKey);
  if (!stored) return;
  auto version = BalanceValue::ParseInt(*stored);
  if (!version) {
    storage().report("BalanceDataManager.VersionCheck / the stored balance version is not an integer");
    return;
  }
  if (StaticSet* s = DataSetStore::Static()) s->BalanceDataVersion = *version;
}

bool BalanceDataManager::CheckDaily(const std::string& type) {
  const int today = eng::DateTime::DayOfMonth(eng::DateTime::UtcNow());
  StaticSet* s = DataSetStore::Static();
  const std::string key = "CheckDaily_" + type + (s ? s->AppVersion.value() : std::string());
  eng::PlayerPrefs& prefs = storage().prefs();
  const int stored = prefs.getInt(key, 0);
  if (stored != 0 && stored == today) return false;
  try {
    prefs.setInt(key, today);
  } catch (const std::exception& e) {
    storage().report(std::string("BalanceDataManager.CheckDaily / ") + e.what());
  }
  return true;
}

PData_Balance BalanceDataManager::LoadBuiltInSet(const std::string& resourceFolderKey,
                                                 const std::string& balanceTXTKey) {
  return LoadBuiltInBalance(resourceFolderKey, balanceTXTKey);
}

BuiltInInstall InstallBuiltInSet(LocalStorage& storage, const char* initPref, const BuiltInMarker& marker,
                                 const std::function<void()>& installFast, const std::function<void()>& installSlow,
                                 const std::string& failurePrefix) {
  StaticSet* s = DataSetStore::Static();
  const int versionCode = s ? s->AppVersionCode.value() : 1;
  eng::PlayerPrefs& prefs = storage.prefs();
  BuiltInInstall path = BuiltInInstall::None;
  try {
    if (prefs.getInt(initPref, 0) < versionCode) {
      prefs.setInt(initPref, versionCode);
      path = BuiltInInstall::Fast;
      installFast();
    } else if (marker.isLoaded && marker.isLoaded()) {
      return BuiltInInstall::None;
    } else {
      path = BuiltInInstall::Slow;
      installSlow();
    }
  } catch (const std::exception& e) {
    storage.report(failurePrefix + e.what());
    return BuiltInInstall::Failed;
  }
  if (marker.setLoaded) marker.setLoaded();
  return path;
}

BuiltInInstall BalanceDataManager::InstallBuiltIn(const std::string& resourceFolderKey,
                                                  const std::string& balanceTXTKey, const BuiltInMarker& marker) {
  BuiltInInstall path = InstallBuiltInSet(
      storage(), kInitPref, marker, [&] { SetDatas_Fast(LoadBuiltInSet(resourceFolderKey, balanceTXTKey)); },
      [&] { SetDatas_Low(LoadBuiltInSet(resourceFolderKey, balanceTXTKey)); },
      "LocalDataManager.LoadDataBalance / the balance set was not installed: ");
  if (path == BuiltInInstall::Fast || path == BuiltInInstall::Slow) {
    if (GameStart* root = GameStart::Instance(); root && root->gameBalanceManager) root->gameBalanceManager->Refresh();
  }
  return path;
}
