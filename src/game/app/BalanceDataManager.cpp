/*
 * Keeps balance values as strings in three layers, namely encrypted memory, a save file and player
 * preferences, and installs the built-in set into them. Reads try memory, then the file, then the
 * preferences; the two bulk writers differ in which layers they fill. InstallBuiltIn wraps those
 * writers as steps for InstallBuiltInSet, which picks one from the stored version mark and the
 * caller's marker. A completed install ends with a refresh of the game balance manager.
 */
#include "game/app/BalanceDataManager.h"

#include <utility>
#include <vector>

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

// The app id is part of each preference key, while entries in the file need only the tag because
// the file name carries the id: id 47 gives the file LocalData_47.es.
std::string BalanceDataManager::PrefKey(const std::string& key) const {
  return "LocalData_" + std::to_string(storage().appId()) + kTagPrefix + key;
}

std::optional<std::string> BalanceDataManager::GetData(const std::string& key) {
  // Preview values win over every stored layer; a key the preview lacks falls through to them.
  if (preview_) {
    if (auto it = preview_->find(key); it != preview_->end()) return it->second;
  }
  LocalStorage& store = storage();
  if (auto it = bufferData.find(key); it != bufferData.end()) {
    try {
      return Tovix::ProtocolUtil::DecryptString(it->second);
    } catch (const std::exception&) {
      // A memory value that does not decipher reads as nothing: on to the preference layer.
    }
  } else if (auto stored = store.ReadFileString(FileName(), kTagPrefix + key)) {
    // Later reads of this key are served from memory without opening the file. A value found only
    // in the preferences is not cached this way.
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
  LocalStorage& store = storage();
  // The version in all three layers and the values in the file alone; the file is written once,
  // the version's tag with the values.
  const std::string version = std::to_string(set->BalanceDataVersion);
  bufferData[kVersionKey] = Tovix::ProtocolUtil::EncryptString(version);
  store.SetPlayerPref_String(PrefKey(kVersionKey), version);
  // Can run before the file is written, because GetData finds the version in bufferData first.
  VersionCheck();
  eng::SaveBatch batch = store.files().openBatch(FileName(), store.encrypted());
  batch.saveString(std::string(kTagPrefix) + kVersionKey, version);
  for (const auto& item : set->BalanceDataList) batch.saveString(kTagPrefix + item.KeyData, item.ValueData);
  batch.commit();
}

void BalanceDataManager::SetDatas_Low(const PData_Balance* set) {
  if (!set) return;
  // What SetData does key by key (the version first), with each file written once.
  LocalStorage& store = storage();
  std::vector<std::pair<std::string, std::string>> prefs, tags;
  // One place more than the list, for the version entry.
  prefs.reserve(set->BalanceDataList.size() + 1);
  tags.reserve(set->BalanceDataList.size() + 1);
  // Memory changes at once, while the other two layers are only collected here and written
  // together below. When a key occurs twice, memory keeps the later value.
  auto add = [&](const std::string& key, const std::string& value) {
    bufferData[key] = Tovix::ProtocolUtil::EncryptString(value);
    prefs.emplace_back(PrefKey(key), value);
    tags.emplace_back(kTagPrefix + key, value);
  };
  add(kVersionKey, std::to_string(set->BalanceDataVersion));
  for (const auto& item : set->BalanceDataList) add(item.KeyData, item.ValueData);
  store.SetPlayerPref_Strings(prefs);
  store.WriteFileStrings(FileName(), tags, store.encrypted());
  VersionCheck();
}

// Hands over the built-in keys but not their values, so a stored value that merely differs is not
// reported as a gap. The caller takes an empty result to mean the set is whole.
std::optional<std::string> BalanceDataManager::MissingFrom(const PData_Balance& builtIn) {
  std::vector<std::string> keys;
  keys.reserve(builtIn.BalanceDataList.size());
  for (const auto& item : builtIn.BalanceDataList) keys.push_back(item.KeyData);
  const DataSetLayers layers{FileName(), storage().encrypted(), kTagPrefix,
                             [this](const std::string& key) { return PrefKey(key); }};
  return DataSetStore::MissingEntries(storage(), layers, GetData(kVersionKey), keys, "values");
}

void BalanceDataManager::VersionCheck() {
  auto stored = GetData(kVersionKey);
  // No stored version leaves the StaticSet untouched without a report; one that does not parse is
  // reported and changes nothing either.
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
  // The app version is part of the key, so a new version starts with no record of the day.
  const std::string key = "CheckDaily_" + type + (s ? s->AppVersion.value() : std::string());
  eng::PlayerPrefs& prefs = storage().prefs();
  const int stored = prefs.getInt(key, 0);
  // Zero is no day of the month and so stands for no record. With 14 stored, a call on the 14th
  // returns false; on the 15th it stores 15 and returns true.
  if (stored != 0 && stored == today) return false;
  try {
    prefs.setInt(key, today);
  } catch (const std::exception& e) {
    // A failed save is reported, but the caller still gets true.
    storage().report(std::string("BalanceDataManager.CheckDaily / ") + e.what());
  }
  return true;
}

PData_Balance BalanceDataManager::LoadBuiltInSet(const std::string& resourceFolderKey,
                                                 const std::string& balanceTXTKey) {
  return LoadBuiltInBalance(resourceFolderKey, balanceTXTKey);
}

// A version mark below the app's version code takes the fast path; otherwise a loaded marker leads
// to a check of the stored set, and an unset one to the slow path. With mark 3 and code 4 the fast
// path runs. Without a StaticSet the code counts as 1, so an absent mark, read as 0, still
// installs.
BuiltInInstall InstallBuiltInSet(LocalStorage& storage, const char* initPref, const BuiltInMarker& marker,
                                 const BuiltInSteps& steps) {
  StaticSet* s = DataSetStore::Static();
  const int versionCode = s ? s->AppVersionCode.value() : 1;
  eng::PlayerPrefs& prefs = storage.prefs();
  // Every preference the install changes (its version mark, the set's copies, the marker) goes to
  // disk in one write at the end.
  struct OneWrite {
    LocalStorage& storage;
    // Read before the constructor body switches saving off. It relies on storage being declared
    // above it and so bound first.
    bool autoSave = storage.prefs().autoSave();
    explicit OneWrite(LocalStorage& s) : storage(s) { storage.prefs().setAutoSave(false); }
    ~OneWrite() {
      storage.prefs().setAutoSave(autoSave);
      // If saving was already off on entry, the write is left to whoever turned it off.
      if (!autoSave) return;
      // A destructor must not let an exception out, as that would end the program, so a failed
      // save is only reported.
      try {
        storage.prefs().save();
      } catch (const std::exception& e) {
        storage.report(std::string("LocalDataManager.ReadyGameStart / player preferences / ") + e.what());
      }
    }
  } oneWrite(storage);
  BuiltInInstall path = BuiltInInstall::None;
  try {
    if (prefs.getInt(initPref, 0) < versionCode) {
      // Raised before the install runs, so if that throws, a later run with the same version code
      // goes to the marker branches below instead of this one.
      prefs.setInt(initPref, versionCode);
      path = BuiltInInstall::Fast;
      steps.installFast();
    } else if (marker.isLoaded && marker.isLoaded()) {
      // Installed only when the store reads it back whole; otherwise it goes in again.
      std::optional<std::string> gap = steps.missing ? steps.missing() : std::nullopt;
      if (!gap) return BuiltInInstall::None;
      storage.reportOnceFor(steps.file, steps.failurePrefix + steps.file + " / the stored " + steps.setName +
                                            " set does not read back whole (" + *gap +
                                            "); the built-in set is installed again");
      path = BuiltInInstall::Again;
      steps.installFast();
    } else {
      path = BuiltInInstall::Slow;
      steps.installSlow();
    }
  } catch (const std::exception& e) {
    storage.reportOnceFor(steps.file,
                          steps.failurePrefix + "the " + steps.setName + " set was not installed: " + e.what());
    return BuiltInInstall::Failed;
  }
  // Reached only after an install step returned normally; a failure returns earlier and leaves the
  // marker unset.
  if (marker.setLoaded) marker.setLoaded();
  return path;
}

BuiltInInstall BalanceDataManager::InstallBuiltIn(const std::string& resourceFolderKey,
                                                  const std::string& balanceTXTKey, const BuiltInMarker& marker) {
  std::optional<PData_Balance> builtIn;
  // Loads the set on first use and keeps it, so a check followed by a reinstall reads it once. The
  // steps capture this by reference and must not outlive the function.
  auto load = [&]() -> const PData_Balance& {
    if (!builtIn) builtIn = LoadBuiltInSet(resourceFolderKey, balanceTXTKey);
    return *builtIn;
  };
  BuiltInSteps steps;
  steps.installFast = [&] { SetDatas_Fast(load()); };
  steps.installSlow = [&] { SetDatas_Low(load()); };
  steps.missing = [&] { return MissingFrom(load()); };
  steps.file = FileName();
  steps.failurePrefix = "LocalDataManager.LoadDataBalance / ";
  steps.setName = "balance";
  BuiltInInstall path = InstallBuiltInSet(storage(), kInitPref, marker, steps);
  // None and Failed skip the refresh, since no install was completed.
  if (path == BuiltInInstall::Fast || path == BuiltInInstall::Slow || path == BuiltInInstall::Again) {
    if (GameStart* root = GameStart::Instance(); root && root->gameBalanceManager) root->gameBalanceManager->Refresh();
  }
  return path;
}
