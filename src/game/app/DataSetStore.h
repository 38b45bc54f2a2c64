#pragma once
// Where the balance and localisation data sets keep their layers: the local storage of the root's
// local store (the process storage without a root, or the one a test hands a manager), and the
// root's application constants.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/save/SaveFile.h"

class LocalStorage;
class StaticSet;

// Where one data set keeps its entries: the save file (each entry under `tagPrefix` + its key)
// and the preference of each entry key.
struct DataSetLayers {
  std::string fileName;
  eng::SaveSettings save;
  std::string tagPrefix;
  std::function<std::string(const std::string& entryKey)> prefKey;
};

class DataSetStore {
 public:
  // `chosen` when given, else the root local store's storage, else LocalStorage::instance().
  static LocalStorage& Storage(LocalStorage* chosen);
  // The root's constants, or null without a root.
  static StaticSet* Static();
  // Why the stored set does not read back whole: its version marker (`version`, as read) is not a
  // number, or some of `entryKeys` have a value in neither the file nor the preferences ("N of
  // its M <noun> are missing"). Nothing when every entry is there. An unreadable file holds
  // nothing.
  static std::optional<std::string> MissingEntries(LocalStorage& storage, const DataSetLayers& layers,
                                                   const std::optional<std::string>& version,
                                                   const std::vector<std::string>& entryKeys, const std::string& noun);
};
