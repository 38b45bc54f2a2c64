#pragma once
// The versioned balance table: a flat map from a text key to a value text. A built-in set ships
// enciphered with the application; the backend delivers newer sets in the login reply. Values live
// in three layers named after the store id A (`AppSwitch.AppID`, 47 on Android):
//
//   memory              bufferData[key]                                value enciphered
//   save file           "LocalData_" A ".es", tag "DataBalance_" key   plain text, file encrypted
//   player preference   "LocalData_" A "DataBalance_" key              enciphered
//
// The set's version is stored as the balance value "Balance_Version". Installing never removes a
// key: one the new set lacks keeps its stored value in every layer.
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "protocol/BuiltInSets.h"
#include "protocol/PData_Balance.h"

// How a start-up install went: nothing to do, the fast path once per app version, the slow path
// for a missing marker, the fast path again for a stored set that did not read back whole, or a
// failure (reported).
enum class BuiltInInstall { None, Fast, Slow, Again, Failed };

// The local store's marker of an installed built-in set ("DataBalance" / "DataLocalization").
struct BuiltInMarker {
  std::function<bool()> isLoaded;   // the local-store key holds any value
  std::function<void()> setLoaded;  // store "Loaded" under it
};

class LocalStorage;

// The ways to install one built-in set and to check the stored one.
struct BuiltInSteps {
  std::function<void()> installFast;
  std::function<void()> installSlow;
  // Why the stored set does not read back whole, or nothing when it does.
  std::function<std::optional<std::string>()> missing;
  std::string file;           // the set's save file: a report about it is sent once per run
  std::string failurePrefix;  // starts every report
  std::string setName;        // "balance", "localisation"
};

// Installs a built-in set at start-up: the fast way once per app version (recorded under
// `initPref`) and again whenever the marker says installed but the stored set does not read back
// whole (reported once), the slow way when the marker is missing. A failure is reported; on
// success the marker is set.
BuiltInInstall InstallBuiltInSet(LocalStorage& storage, const char* initPref, const BuiltInMarker& marker,
                                 const BuiltInSteps& steps);

class BalanceDataManager : public eng::Component {
 public:
  static constexpr const char* kVersionKey = "Balance_Version";
  static constexpr const char* kTagPrefix = "DataBalance_";
  static constexpr const char* kInitPref = "InitDataBalance";

  // The memory layer: balance key -> enciphered value. Only keys written or read in this run.
  std::map<std::string, std::string> bufferData;

  void Awake() override { bufferData.clear(); }

  // The value text, or nothing when no layer has the key. Memory first, then the save file (the
  // value found there is cached in memory), then the player preference (not cached). A save-file
  // failure is reported and the read goes on with the preference.
  std::optional<std::string> GetData(const std::string& key);
  // While set, GetData answers the keys of `values` from it before any layer (the check of a
  // downloaded set reads the table as it would be after the install). Nothing is written.
  void SetPreview(const std::map<std::string, std::string>* values) { preview_ = values; }
  // Writes memory, player preference, then the save-file tag. A save-file failure is reported;
  // the other two layers keep the value.
  void SetData(const std::string& key, const std::string& value);

  // Installs a set in one batch of the save file (plus the version in all three layers; its tag
  // goes with the batch). The values go neither to memory nor to the preferences. Failures are
  // thrown after the batch is released. A null set is ignored.
  void SetDatas_Fast(const PData_Balance* set);
  void SetDatas_Fast(const PData_Balance& set) { SetDatas_Fast(&set); }
  void SetDatas_Fast(const std::optional<PData_Balance>& set) { SetDatas_Fast(set ? &*set : nullptr); }
  // Installs a set as SetData of every key would (version first), with the preference file and
  // the save file each written once. Failures are reported. A null set is ignored.
  void SetDatas_Low(const PData_Balance* set);
  void SetDatas_Low(const PData_Balance& set) { SetDatas_Low(&set); }
  void SetDatas_Low(const std::optional<PData_Balance>& set) { SetDatas_Low(set ? &*set : nullptr); }

  // Why the stored set does not read back whole against a built-in set: the version marker is
  // missing, or keys of the built-in set have a value in neither the file nor the preferences.
  // Nothing when it reads back whole.
  std::optional<std::string> MissingFrom(const PData_Balance& builtIn);

  // Copies the stored "Balance_Version" into StaticSet::BalanceDataVersion; leaves it when the key
  // is absent, and reports (and leaves it) when the stored text is not an integer.
  void VersionCheck();

  // True at most once per UTC day of the month for a type text (and application version).
  bool CheckDaily(const std::string& type);

  void Reset() { bufferData.clear(); }

  // ---- the built-in set -------------------------------------------------------------------------
  // Loads folderKey + "/TX417/" + fileKey from the built-in resources, deciphers it and reads it
  // as a set. Throws DataSetError.
  static PData_Balance LoadBuiltInSet(const std::string& resourceFolderKey, const std::string& balanceTXTKey);

  // The start-up install, once per `StaticSet.AppVersionCode` (player-preference int
  // "InitDataBalance"): fast path on a first start or after an update, slow path when the marker
  // has gone missing, nothing otherwise; after an install the marker is set and the root's typed
  // cache refreshed. A failure is reported and the start-up goes on.
  BuiltInInstall InstallBuiltIn(const std::string& resourceFolderKey, const std::string& balanceTXTKey,
                                const BuiltInMarker& marker);

  // The storage of the layers; the root local store's when none is set.
  void SetStorage(LocalStorage* storage) { storage_ = storage; }
  LocalStorage& storage() const;

  std::string FileName() const;  // "LocalData_" + A + ".es"
  std::string PrefKey(const std::string& key) const;

 private:
  LocalStorage* storage_ = nullptr;
  const std::map<std::string, std::string>* preview_ = nullptr;
};
