#pragma once
// The localisation data set: every text the game shows, per language, with the font size and font
// to show it in. The language is chosen once, when the component is created: Korean on a Korean
// device, English everywhere else. Entries are stored under Language + Localization_Key (no
// separator) as the item's JSON, in three layers named after the store id A:
//
//   memory              bufferData[entry key]                                          plain JSON
//   save file           "LocalizationData_" A ".es", tag "LocalizationData_" entry    plain file
//   player preference   "LocalizationData_" A "LocalizationData_" entry key           enciphered
//
// The set's version is the entry "LocalizationData_Version". Installing never removes entries and
// refreshes nothing: labels on screen take a new text the next time they are filled.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/json/Record.h"
#include "engine/ui/Widgets.h"
#include "game/app/BalanceDataManager.h"
#include "protocol/PData_Localization.h"

class LocalStorage;

// The device's system language as the platform names it (the values of the platform's list).
enum class SystemLanguage { English = 10, Korean = 23, Unknown = 42 };
GB_ENUM_NAMES(SystemLanguage, English, Korean, Unknown)

class LocalizationDataManager : public eng::Component {
 public:
  static constexpr const char* kVersionKey = "LocalizationData_Version";
  static constexpr const char* kTagPrefix = "LocalizationData_";
  static constexpr const char* kInitPref = "InitDataLocalization";

  // The device's language: the setting "device.language" when it is not empty, else the locale of
  // the environment (LC_ALL, then LC_MESSAGES, then LANG). Korean for "Korean" or a locale starting
  // with "ko"; every other language reads as English.
  static SystemLanguage DeviceLanguage();
  // "English", "Korean" or "Unknown".
  static std::string LanguageName(SystemLanguage language);

  // Font lists indexed by Localization_FontIndex (set in the scene): 0 for English texts, 1 for
  // Korean texts; plain labels and text meshes take `fonts`, rich labels `richTextFonts`.
  std::vector<eng::Font> fonts{{"Grumble-Latin"}, {"Grumble-Hangul"}};
  std::vector<eng::Font> richTextFonts{{"Grumble-Latin SDF"}, {"Grumble-Hangul SDF"}};
  SystemLanguage language = SystemLanguage::Unknown;
  // The memory layer: entry key -> item JSON.
  std::map<std::string, std::string> bufferData;

  // Empties the memory layer and chooses the language.
  void Awake() override;

  // The item stored under language + key, or nothing (also when the stored text is not an item).
  std::optional<PData_LocalizationItem> GetData(const std::string& languageName, const std::string& key);
  // The stored text of an entry key: memory, then the save file (cached), then the preference.
  std::optional<std::string> GetData(const std::string& entryKey);
  // Preference first, then memory, then the file tag. A save-file failure is reported.
  void SetData(const std::string& entryKey, const std::string& text);
  void SetData(const PData_LocalizationItem& item);

  // One batch of the save file, plus the version in all three layers; failures are thrown after
  // the batch is released. A null set is ignored.
  void SetDatas_Fast(const PData_Localization* set);
  void SetDatas_Fast(const PData_Localization& set) { SetDatas_Fast(&set); }
  void SetDatas_Fast(const std::optional<PData_Localization>& set) { SetDatas_Fast(set ? &*set : nullptr); }
  // Version first, then every item through SetData. A null set is ignored.
  void SetDatas_Low(const PData_Localization* set);
  void SetDatas_Low(const PData_Localization& set) { SetDatas_Low(&set); }
  void SetDatas_Low(const std::optional<PData_Localization>& set) { SetDatas_Low(set ? &*set : nullptr); }

  // Copies the stored version into StaticSet::LocalizationDataVersion when one is stored.
  // Why the stored set does not read back whole against a built-in set (the version marker is
  // missing, or texts of it are in neither the file nor the preferences); nothing when it does.
  std::optional<std::string> MissingFrom(const PData_Localization& builtIn);
  void VersionCheck();

  // "{0:n0}": "," every three digits, no decimals, rounded half away from zero.
  static std::string NumberToCommaNumber(double num);
  // The text read as a 64-bit number first; throws std::invalid_argument when it is not one.
  static std::string NumberToCommaNumber(const std::string& num);

  // ---- the built-in set -------------------------------------------------------------------------
  static PData_Localization LoadBuiltInSet(const std::string& resourceFolderKey, const std::string& localizationTXTKey);
  // As BalanceDataManager::InstallBuiltIn, with "InitDataLocalization"; refreshes nothing.
  BuiltInInstall InstallBuiltIn(const std::string& resourceFolderKey, const std::string& localizationTXTKey,
                                const BuiltInMarker& marker);

  void SetStorage(LocalStorage* storage) { storage_ = storage; }
  LocalStorage& storage() const;
  std::string FileName() const;  // "LocalizationData_" + A + ".es"
  std::string PrefKey(const std::string& entryKey) const;

 private:
  LocalStorage* storage_ = nullptr;
};
