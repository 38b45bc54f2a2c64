#include "game/app/LocalizationDataManager.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Settings.h"
#include "engine/text/Number.h"
#include "game/app/BalanceValue.h"
#include "game/app/DataSetStore.h"
#include "game/app/LocalStorage.h"
#include "game/app/StaticSet.h"
#include "protocol/ProtocolUtil.h"

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool isKorean(const std::string& name) {
  const std::string l = lower(name);
  return l == "korean" || l.rfind("ko", 0) == 0;
}

}  // namespace

SystemLanguage LocalizationDataManager::DeviceLanguage() {
  std::string forced;
  try {
    forced = eng::Settings::instance().get("device.language");
  } catch (const std::out_of_range&) {
  }
  if (!forced.empty()) return isKorean(forced) ? SystemLanguage::Korean : SystemLanguage::English;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return isKorean(v) ? SystemLanguage::Korean : SystemLanguage::English;
  }
  return SystemLanguage::English;
}

std::string LocalizationDataManager::LanguageName(SystemLanguage l) { return eng::json::enumName(l); }

void LocalizationDataManager::Awake() {
  bufferData.clear();
  language = DeviceLanguage() == SystemLanguage::Korean ? SystemLanguage::Korean : SystemLanguage::English;
}

LocalStorage& LocalizationDataManager::storage() const { return DataSetStore::Storage(storage_); }

std::string LocalizationDataManager::FileName() const {
  return "LocalizationData_" + std::to_string(storage().appId()) + ".es";
}

std::string LocalizationDataManager::PrefKey(const std::string& entryKey) const {
  return "LocalizationData_" + std::to_string(storage().appId()) + kTagPrefix + entryKey;
}

std::optional<PData_LocalizationItem> LocalizationDataManager::GetData(const std::string& languageName,
                                                                       const std::string& key) {
  auto text = GetData(languageName + key);
  if (!text) return std::nullopt;
  try {
    return eng::json::read<PData_LocalizationItem>(*text);
  } catch (const eng::json::Error& e) {
    storage().report("LocalizationDataManager.GetData / entry " + languageName + key + " is not a text item: " +
                     e.what());
    return std::nullopt;
  }
}

std::optional<std::string> LocalizationDataManager::GetData(const std::string& entryKey) {
  if (auto it = bufferData.find(entryKey); it != bufferData.end()) return it->second;
  LocalStorage& store = storage();
  try {
    if (auto stored = store.files().tryLoadString(kTagPrefix + entryKey, FileName(), eng::SaveSettings::Plain())) {
      bufferData[entryKey] = *stored;
      return stored;
    }
  } catch (const std::exception& e) {
    store.report(std::string("Load / ") + FileName() + " / " + kTagPrefix + entryKey + " / " + e.what());
  }
  return store.GetPlayerPref_String(PrefKey(entryKey));
}

void LocalizationDataManager::SetData(const std::string& entryKey, const std::string& text) {
  LocalStorage& store = storage();
  store.SetPlayerPref_String(PrefKey(entryKey), text);
  bufferData[entryKey] = text;
  try {
    store.files().saveString(kTagPrefix + entryKey, text, FileName(), eng::SaveSettings::Plain());
  } catch (const std::exception& e) {
    store.report(std::string("Save / ") + FileName() + " / " + kTagPrefix + entryKey + " / " + e.what());
  }
}

void LocalizationDataManager::SetData(const PData_LocalizationItem& item) {
  SetData(item.Language + item.Localization_Key, eng::json::write(item, eng::json::EnumStyle::Number));
}

void LocalizationDataManager::SetDatas_Fast(const PData_Localization* set) {
  if (!set) return;
  SetData(kVersionKey, std::to_string(set->LocalizationDataVersion));
  VersionCheck();
  LocalStorage& store = storage();
  eng::SaveBatch batch = store.files().openBatch(FileName(), eng::SaveSettings::Plain());
  for (const auto& item : set->LocalizationDataList)
    batch.saveString(kTagPrefix + item.Language + item.Localization_Key,
                     eng::json::write(item, eng::json::EnumStyle::Number));
  batch.commit();
}

void LocalizationDataManager::SetDatas_Low(const PData_Localization* set) {
  if (!set) return;
  SetData(kVersionKey, std::to_string(set->LocalizationDataVersion));
  VersionCheck();
  for (const auto& item : set->LocalizationDataList) SetData(item);
}

void LocalizationDataManager::VersionCheck() {
  auto stored = GetData(kVersionKey);
  if (!stored) return;
  auto version = BalanceValue::ParseInt(*stored);
  if (!version) {
    storage().report("LocalizationDataManager.VersionCheck / the stored localisation version is not an integer");
    return;
  }
  if (StaticSet* s = DataSetStore::Static()) s->LocalizationDataVersion = *version;
}

std::string LocalizationDataManager::NumberToCommaNumber(double num) { return eng::text::FormatN0(num); }

std::string LocalizationDataManager::NumberToCommaNumber(const std::string& num) {
  auto v = eng::text::ParseDouble(num);
  if (!v) throw std::invalid_argument("not a number: '" + num + "'");
  return NumberToCommaNumber(*v);
}

PData_Localization LocalizationDataManager::LoadBuiltInSet(const std::string& resourceFolderKey,
                                                           const std::string& localizationTXTKey) {
  return LoadBuiltInLocalization(resourceFolderKey, localizationTXTKey);
}

BuiltInInstall LocalizationDataManager::InstallBuiltIn(const std::string& resourceFolderKey,
                                                       const std::string& localizationTXTKey,
                                                       const BuiltInMarker& marker) {
  return InstallBuiltInSet(
      storage(), kInitPref, marker, [&] { SetDatas_Fast(LoadBuiltInSet(resourceFolderKey, localizationTXTKey)); },
      [&] { SetDatas_Low(LoadBuiltInSet(resourceFolderKey, localizationTXTKey)); },
      "LocalDataManager.LoadDataLocalization / the localisation set was not installed: ");
}
