/*
 * Keeps the stored texts readable through three layers and turns them into items on request. A
 * lookup falls from bufferData to the save file and then to the enciphered preference, while
 * writes begin with the preference. The bulk writers differ in which layers receive the items and
 * in whether a file failure is thrown or reported; InstallBuiltIn hands both, with the
 * completeness check, to the shared installer. File and preference names contain the store id but
 * bufferData keys do not, so the id has to be set before the first read or write.
 */
#include "game/app/LocalizationDataManager.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/text/Number.h"
#include "game/app/BalanceValue.h"
#include "game/app/DataSetStore.h"
#include "game/app/LocalStorage.h"
#include "game/app/StaticSet.h"
#include "protocol/ProtocolUtil.h"

namespace {

std::string lower(std::string s) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes of non-ASCII text can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Takes language names and locales alike: "Korean" and "ko_KR.UTF-8" pass, "en_US.UTF-8" does not.
bool isKorean(const std::string& name) {
  const std::string l = lower(name);
  return l == "korean" || l.rfind("ko", 0) == 0;
}

}  // namespace

SystemLanguage LocalizationDataManager::DeviceLanguage() {
  std::string forced;
  // A setting that does not exist throws; it is treated like an empty one, so the environment
  // decides.
  try {
    forced = eng::Settings::instance().get("device.language");
  } catch (const std::out_of_range&) {
  }
  if (!forced.empty()) return isKorean(forced) ? SystemLanguage::Korean : SystemLanguage::English;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // An empty variable is passed over like an unset one. The first non-empty one decides alone:
    // with LC_ALL=en_US and LANG=ko_KR the answer is English.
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

// The shape must stay file name without ".es" followed by the tag, because LocalStorage rebuilds a
// damaged file from preferences named that way. For store 47 and entry "EnglishOK" the file tag is
// "LocalizationData_EnglishOK" and the preference "LocalizationData_47LocalizationData_EnglishOK".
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
    // An entry that does not parse is reported and then reads as absent, so callers handle one
    // case only.
    storage().report("LocalizationDataManager.GetData / entry " + languageName + key +
                     " is not a text item: " + e.what());
    return std::nullopt;
  }
}

std::optional<std::string> LocalizationDataManager::GetData(const std::string& entryKey) {
  if (auto it = bufferData.find(entryKey); it != bufferData.end()) return it->second;
  LocalStorage& store = storage();
  try {
    if (auto stored = store.files().tryLoadString(kTagPrefix + entryKey, FileName(), eng::SaveSettings::Plain())) {
      // Only file hits are cached; a value found in the preference is looked up through the file
      // again next time.
      bufferData[entryKey] = *stored;
      return stored;
    }
  } catch (const std::exception& e) {
    store.report(std::string("Load / ") + FileName() + " / " + kTagPrefix + entryKey + " / " + e.what());
  }
  // Reached both when the tag is absent and when reading the file threw, so a file failure still
  // leaves the preference copy to answer.
  return store.GetPlayerPref_String(PrefKey(entryKey));
}

void LocalizationDataManager::SetData(const std::string& entryKey, const std::string& text) {
  LocalStorage& store = storage();
  // The file comes last: if saving it throws, the preference and memory already hold the text, and
  // lookups in this run find it in memory.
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
  LocalStorage& store = storage();
  // The version in all three layers and the items in the file alone; the file is written once,
  // the version's tag with the items.
  const std::string version = std::to_string(set->LocalizationDataVersion);
  store.SetPlayerPref_String(PrefKey(kVersionKey), version);
  bufferData[kVersionKey] = version;
  // Reads the version just placed in bufferData, so this does not touch the save file before the
  // batch is opened.
  VersionCheck();
  eng::SaveBatch batch = store.files().openBatch(FileName(), eng::SaveSettings::Plain());
  // The explicit std::string is required, since two character pointers cannot be joined with +.
  batch.saveString(std::string(kTagPrefix) + kVersionKey, version);
  for (const auto& item : set->LocalizationDataList)
    batch.saveString(kTagPrefix + item.Language + item.Localization_Key,
                     eng::json::write(item, eng::json::EnumStyle::Number));
  batch.commit();
}

void LocalizationDataManager::SetDatas_Low(const PData_Localization* set) {
  if (!set) return;
  // What SetData does item by item (the version first), with each file written once.
  LocalStorage& store = storage();
  std::vector<std::pair<std::string, std::string>> prefs, tags;
  prefs.reserve(set->LocalizationDataList.size() + 1);
  tags.reserve(set->LocalizationDataList.size() + 1);
  // Collects one entry for both files and puts it in memory at once. A key that occurs twice in
  // the set ends up in memory with its later text.
  auto add = [&](const std::string& entryKey, const std::string& text) {
    prefs.emplace_back(PrefKey(entryKey), text);
    bufferData[entryKey] = text;
    tags.emplace_back(kTagPrefix + entryKey, text);
  };
  add(kVersionKey, std::to_string(set->LocalizationDataVersion));
  for (const auto& item : set->LocalizationDataList)
    add(item.Language + item.Localization_Key, eng::json::write(item, eng::json::EnumStyle::Number));
  store.SetPlayerPref_Strings(prefs);
  // A refused write is reported by the store, so the result is not checked here and the version is
  // still published below.
  store.WriteFileStrings(FileName(), tags, eng::SaveSettings::Plain());
  VersionCheck();
}

std::optional<std::string> LocalizationDataManager::MissingFrom(const PData_Localization& builtIn) {
  std::vector<std::string> keys;
  keys.reserve(builtIn.LocalizationDataList.size());
  for (const auto& item : builtIn.LocalizationDataList) keys.push_back(item.Language + item.Localization_Key);
  // The keys are passed bare; the layers carry the tag prefix and the preference naming, which
  // must match what the writers above use or stored texts would count as missing.
  const DataSetLayers layers{FileName(), eng::SaveSettings::Plain(), kTagPrefix,
                             [this](const std::string& key) { return PrefKey(key); }};
  return DataSetStore::MissingEntries(storage(), layers, GetData(kVersionKey), keys, "texts");
}

// With no stored version, or one that is not an integer, StaticSet keeps the value it had. It is
// also skipped when there is no StaticSet yet.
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

// "1234567" is parsed to a number and comes back as "1,234,567".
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
  std::optional<PData_Localization> builtIn;
  // Loads the built-in set on first use and shares it between the steps, so it is read at most
  // once per successful load and not at all if no step runs. If loading throws, builtIn stays
  // empty and the next step tries again.
  auto load = [&]() -> const PData_Localization& {
    if (!builtIn) builtIn = LoadBuiltInSet(resourceFolderKey, localizationTXTKey);
    return *builtIn;
  };
  // The steps capture locals and parameters by reference, so they are valid only until this call
  // returns.
  BuiltInSteps steps;
  steps.installFast = [&] { SetDatas_Fast(load()); };
  steps.installSlow = [&] { SetDatas_Low(load()); };
  steps.missing = [&] { return MissingFrom(load()); };
  steps.file = FileName();
  steps.failurePrefix = "LocalDataManager.LoadDataLocalization / ";
  steps.setName = "localisation";
  return InstallBuiltInSet(storage(), kInitPref, marker, steps);
}
